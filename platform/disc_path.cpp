/*
 * Classifies a path given as a DVD source by its stat type (folder, block device, regular file)
 * and checks that it can be read, without reading disc structures. Separately, DescriptorLabel
 * reads a volume label from an image or device: it follows the UDF anchor to the volume descriptor
 * sequence and falls back to the ISO 9660 primary descriptor. Both label readers share one stream,
 * and readSector clears its state before each seek so a failed UDF read does not block the ISO
 * one.
 */
#include "platform/disc_path.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits> // CDSL_CURRENT
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/cdrom.h>
#include <linux/fs.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both UDF and ISO 9660 address 2048-byte sectors; sector n starts at byte n × 2048.
constexpr std::streamoff kSector = 2048;

// reason is filled only for Unreadable; other refusals leave it empty.
DiscPathCheck refused(DiscPathKind kind, const char* reason = "") {
    DiscPathCheck check;
    check.kind = kind;
    check.reason = reason;
    return check;
}

DiscPathCheck found(DiscPathKind kind, const std::string& disc, bool videoTs = false) {
    DiscPathCheck check;
    check.kind = kind;
    check.disc = disc;
    check.videoTs = videoTs;
    return check;
}

bool isVideoTsName(const std::string& name) {
    return strcasecmp(name.c_str(), "VIDEO_TS") == 0;
}

// Whether `folder` has a VIDEO_TS (or video_ts) folder in it.
bool holdsVideoTs(const fs::path& folder) {
    std::error_code error;
    // A folder that cannot be listed sets error and yields no entries, so the answer is false.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code typeError;
        if (isVideoTsName(entry.path().filename().string()) && entry.is_directory(typeError))
            return true;
    }
    return false;
}

DiscPathCheck checkFolder(const fs::path& folder) {
    // Read and search rights are both needed to list the folder and open files in it.
    if (::access(folder.c_str(), R_OK | X_OK) != 0)
        return refused(DiscPathKind::Unreadable, std::strerror(errno));
    auto withSlash = [](const fs::path& path) {
        // The root keeps its single slash instead of becoming "//".
        return path.string() == "/" ? std::string("/") : path.string() + "/";
    };
    // A path naming VIDEO_TS itself hands its parent to the reader: /media/dvd/VIDEO_TS gives
    // /media/dvd/ with videoTs true.
    if (isVideoTsName(folder.filename().string()))
        return found(DiscPathKind::Folder, withSlash(folder.parent_path()), true);
    return found(DiscPathKind::Folder, withSlash(folder), holdsVideoTs(folder));
}

// A drive reports whether a disc is in it; other block devices (a loop device with nothing
// attached) have no size.
DiscPathCheck checkDevice(const std::string& path) {
    // O_NONBLOCK lets a drive open without a disc so the status can be asked below; a device that
    // still refuses with ENOMEDIUM has no disc.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOMEDIUM)
            return refused(DiscPathKind::NoMedium);
        return refused(DiscPathKind::Unreadable, std::strerror(errno));
    }
    bool medium = true;
    // A device that is no drive fails this ioctl or gives CDS_NO_INFO, leaving medium true for the
    // size check; for a drive only CDS_DISC_OK counts, so an open tray or a drive not ready is
    // NoMedium.
    int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status >= 0 && status != CDS_NO_INFO)
        medium = status == CDS_DISC_OK;
    uint64_t size = 0;
    // A zero size, as of a loop device with nothing attached, means no medium; a failed size query
    // leaves the answer as it was.
    if (medium && ::ioctl(fd, BLKGETSIZE64, &size) == 0 && size == 0)
        medium = false;
    ::close(fd);
    if (!medium)
        return refused(DiscPathKind::NoMedium);
    return found(DiscPathKind::Device, path);
}

bool readSector(std::ifstream& in, uint32_t sector, std::array<unsigned char, kSector>& bytes) {
    // Clearing first lets a sector be read after an earlier read hit end of file; an image shorter
    // than the sector's end fails the read.
    in.clear();
    return in.seekg(static_cast<std::streamoff>(sector) * kSector) &&
           in.read(reinterpret_cast<char*>(bytes.data()), kSector);
}

uint32_t littleEndian32(const unsigned char* bytes) {
    // The top byte is widened to unsigned before the 24-bit shift so a byte above 127 does not
    // shift into an int's sign bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Encodes a code point below 0x10000 in one to three bytes; 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& text, unsigned code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xc0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        text += static_cast<char>(0xe0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        text += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// A UDF "dstring" field: compression id 8 (one byte a character) or 16 (two, big-endian),
// the characters, and in its last byte the count of bytes used, the id included.
std::string udfText(const unsigned char* field, size_t size) {
    // The length byte is capped below its own position; for a 32-byte field with id 8 and length
    // 5, characters are bytes 1 to 4.
    size_t used = std::min<size_t>(field[size - 1], size - 1);
    std::string text;
    if (field[0] == 8) {
        for (size_t i = 1; i < used; ++i)
            appendUtf8(text, field[i]);
    } else if (field[0] == 16) {
        // An odd trailing byte is left out; any id other than 8 or 16 gives empty text.
        for (size_t i = 1; i + 1 < used; i += 2)
            appendUtf8(text, static_cast<unsigned>(field[i] << 8 | field[i + 1]));
    }
    return text;
}

// The volume identifier of the UDF primary volume descriptor, found through the anchor at
// sector 256 and the main volume descriptor sequence it points to.
std::string udfLabel(std::ifstream& in) {
    std::array<unsigned char, kSector> sector{};
    constexpr uint16_t kPrimary = 1, kAnchor = 2, kTerminator = 8;
    // The anchor descriptor's tag identifier, little-endian in its first two bytes, must be 2.
    if (!readSector(in, 256, sector) || (sector[0] | sector[1] << 8) != kAnchor)
        return "";
    // Bytes 16 to 23 of the anchor give the main descriptor sequence's length in bytes and its
    // first sector.
    uint32_t length = littleEndian32(&sector[16]);
    uint32_t location = littleEndian32(&sector[20]);
    // The scan is capped at 64 sectors whatever length the anchor claims.
    uint32_t count = std::min<uint32_t>(length / kSector, 64);
    for (uint32_t i = 0; i < count; ++i) {
        if (!readSector(in, location + i, sector))
            return "";
        uint16_t tag = static_cast<uint16_t>(sector[0] | sector[1] << 8);
        if (tag == kPrimary)
            return udfText(&sector[24], 32);
        if (tag == kTerminator)
            break;
    }
    return "";
}

// The volume identifier of the ISO 9660 primary volume descriptor (sector 16), blank-padded.
std::string isoLabel(std::ifstream& in) {
    std::array<unsigned char, kSector> sector{};
    // Descriptor type 1 with the identifier "CD001" marks the ISO 9660 primary volume descriptor.
    if (!readSector(in, 16, sector) || sector[0] != 1 || std::memcmp(&sector[1], "CD001", 5) != 0)
        return "";
    // The 32-byte identifier at offset 40 is space-padded; an all-blank one gives empty text.
    std::string label(reinterpret_cast<const char*>(&sector[40]), 32);
    size_t end = label.find_last_not_of(' ');
    return end == std::string::npos ? "" : label.substr(0, end + 1);
}

} // namespace

DiscPathCheck CheckDiscPath(const std::string& path) {
    // A trailing "/" would make a file's path fail as "not a folder".
    std::string plain = path;
    // The loop stops at one character, so "/" stays the root instead of becoming empty.
    while (plain.size() > 1 && plain.back() == '/')
        plain.pop_back();
    struct stat info {};
    if (::stat(plain.c_str(), &info) != 0) {
        // ENOTDIR means an earlier part of the path is no folder, which also counts as missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return refused(DiscPathKind::Missing);
        return refused(DiscPathKind::Unreadable, std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode))
        return checkFolder(fs::path(plain));
    if (S_ISBLK(info.st_mode))
        return checkDevice(plain);
    if (!S_ISREG(info.st_mode))
        return refused(DiscPathKind::NotDvd);
    if (::access(plain.c_str(), R_OK) != 0)
        return refused(DiscPathKind::Unreadable, std::strerror(errno));
    // A regular file is accepted on readability alone; its contents are not looked at here.
    return found(DiscPathKind::Image, plain);
}

std::string DescriptorLabel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    std::string label = udfLabel(in);
    // An empty UDF result, whether none was found or the identifier is blank, falls back to ISO
    // 9660.
    return label.empty() ? isoLabel(in) : label;
}
