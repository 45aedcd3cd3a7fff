/*
 * Answers volume questions from the process's mount table. readMounts parses each mountinfo line
 * into a mount point and a source, and mountHolding picks the deepest mount that holds a path.
 * Labels come from udev's by-label links or, failing that, from DescriptorLabel. Removable volumes
 * are mounts under the media folders or on a block device whose sysfs removable flag is 1, and
 * space figures come from statvfs.
 */
#include "platform/volumes.h"

#include "platform/disc_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// mountinfo and udev escape blanks and other bytes as "\ooo" (octal) or "\xhh" (hex).
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else if (text[i] == '\\' && i + 3 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            // Octal takes the three digits after the backslash: "A\040B" gives "A B", and i then
            // skips past the digits.
            out += static_cast<char>(std::strtol(text.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isUnder(const std::string& path, const std::string& mountPoint) {
    // Whole path components are compared: /media/disc holds /media/disc/a but not /media/disc2,
    // and the root holds every path.
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// Every mount of this process (mountinfo fields: id, parent, major:minor, root, mount point,
// options, optional fields, "-", type, source, options); labels are left empty.
std::vector<VolumeInfo> readMounts(const std::string& path = "/proc/self/mountinfo") {
    std::ifstream mountinfo(path);
    std::vector<VolumeInfo> mounts;
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, mountPoint, field;
        // The first five fields are fixed, but the optional fields vary in number, so they are
        // skipped up to the "-" separator that precedes the type and source.
        fields >> id >> parent >> numbers >> root >> mountPoint;
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        fields >> type >> source;
        // Unescaping lets mount points with blanks compare equal to real paths.
        mounts.push_back(VolumeInfo{unescape(mountPoint), unescape(source), ""});
    }
    return mounts;
}

// The mount whose mount point is the longest prefix of `path`.
std::optional<VolumeInfo> mountHolding(const std::string& path) {
    std::optional<VolumeInfo> best;
    for (VolumeInfo& mount : readMounts()) {
        // With ">=", a later line of equal length in the table wins over an earlier one.
        if (isUnder(path, mount.mountPoint) &&
            (!best || mount.mountPoint.size() >= best->mountPoint.size()))
            best = std::move(mount);
    }
    return best;
}

std::string udevLabel(const std::string& device) {
    std::error_code error;
    // The device may be a symlink, so it and each by-label link are resolved before comparing.
    fs::path real = fs::canonical(device, error);
    if (error)
        return "";
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/disk/by-label", error)) {
        std::error_code linkError;
        if (fs::canonical(entry.path(), linkError) == real && !linkError)
            return unescape(entry.path().filename().string());
    }
    return "";
}

std::string labelOfDevice(const std::string& device) {
    // Sources outside /dev, such as "tmpfs", get no label.
    if (device.rfind("/dev/", 0) != 0)
        return "";
    std::string label = udevLabel(device);
    return label.empty() ? DescriptorLabel(device) : label;
}

// A block device is removable when the kernel says so of it or, for a partition, of its disk.
bool onRemovableDevice(const std::string& device) {
    if (device.rfind("/dev/", 0) != 0)
        return false;
    std::error_code error;
    fs::path real = fs::canonical(device, error);
    if (error)
        return false;
    // A partition's sysfs directory lies inside its disk's, so the parent's flag covers partitions
    // that have none of their own.
    fs::path block = fs::canonical(fs::path("/sys/class/block") / real.filename(), error);
    if (error)
        return false;
    for (const fs::path& flag : {block / "removable", block.parent_path() / "removable"}) {
        std::ifstream in(flag);
        char value = 0;
        // The first flag that can be read decides.
        if (in >> value)
            return value == '1';
    }
    return false;
}

bool underMediaFolder(const std::string& mountPoint) {
    return mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0;
}

} // namespace

bool IsLocalAbsolutePath(const std::string& path) {
    // The path must start with a single "/"; a leading "//" is refused.
    return !path.empty() && path[0] == '/' && path.rfind("//", 0) != 0;
}

std::optional<VolumeInfo> VolumeOfPath(const std::string& path) {
    // Unreadable paths give nothing before any mount lookup, so a drive without a disc is not
    // reported.
    if (!IsLocalAbsolutePath(path) || ::access(path.c_str(), R_OK) != 0)
        return std::nullopt;
    std::error_code error;
    // Links are resolved first so that the mount lookup sees the real location.
    fs::path real = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    std::optional<VolumeInfo> volume = mountHolding(real.string());
    if (!volume)
        return std::nullopt;
    volume->label = labelOfDevice(volume->device);
    return volume;
}

std::optional<uint64_t> FreeBytes(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    // f_bavail leaves out blocks kept for the superuser, counted in f_frsize units: 1000 blocks of
    // 4096 bytes give 4096000.
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

std::vector<VolumeInfo> RemovableVolumes(const std::string& mountinfo) {
    std::vector<VolumeInfo> volumes;
    for (VolumeInfo& mount : readMounts(mountinfo)) {
        // Only the first line for a mount point is kept.
        bool known = std::any_of(volumes.begin(), volumes.end(), [&](const VolumeInfo& v) {
            return v.mountPoint == mount.mountPoint;
        });
        if (known || !(underMediaFolder(mount.mountPoint) || onRemovableDevice(mount.device)))
            continue;
        mount.label = labelOfDevice(mount.device);
        volumes.push_back(std::move(mount));
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const VolumeInfo& a, const VolumeInfo& b) { return a.mountPoint < b.mountPoint; });
    return volumes;
}

std::optional<VolumeSpace> SpaceOfVolume(const std::string& path) {
    struct statvfs info {};
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    // Unlike FreeBytes, f_bfree counts the superuser's reserve too.
    return VolumeSpace{static_cast<uint64_t>(info.f_blocks) * info.f_frsize,
                       static_cast<uint64_t>(info.f_bfree) * info.f_frsize};
}

std::string DiscLabelText(const std::string& label) {
    const char* blanks = " \t\r\n";
    // Blanks are space, tab, CR and LF, so "  DISC 1\n" gives "DISC 1".
    size_t first = label.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "unknow";
    size_t last = label.find_last_not_of(blanks);
    return label.substr(first, last - first + 1);
}
