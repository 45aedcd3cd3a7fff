/*
 * Checks two things. CheckDiscPath sorts a path into a disc folder, a disc image, a missing path
 * or something that is no DVD. DescriptorLabel reads a volume label from an image file. The inputs
 * are built in a scratch folder under UserDataFolder: real folders for the path cases, and for the
 * labels, images assembled in memory by Image, whose isoPrimary and udfPrimary place an ISO 9660
 * or UDF volume descriptor at fixed sectors. dstring packs a UDF label's characters into its fixed
 * 32-byte field.
 */
#include "platform/disc_path.h"
#include "platform/user_folders.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Removes whatever an earlier run left at the path and returns the path without creating it, so
// each test starts from nothing and makes its own folders.
std::string scratch(const std::string& name) {
    std::string path = UserDataFolder() + "/" + name;
    fs::remove_all(path);
    return path;
}

void writeFile(const std::string& path, const std::vector<char>& bytes) {
    // The stream truncates, so writing to a name again replaces what it held.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// An image of `sectors` zeroed 2048-byte sectors.
struct Image {
    std::vector<char> bytes;
    // The buffer is the sector count times 2048 zeroed bytes. udfPrimary writes up to sector 301,
    // hence the 302-sector images below, while 20 sectors cover the ISO descriptor at 16.
    explicit Image(int sectors) : bytes(static_cast<size_t>(sectors) * 2048) {}
    char* sector(int n) { return &bytes[static_cast<size_t>(n) * 2048]; }
    // Sector 16 gets type 1, the "CD001" identifier, and a 32-byte volume identifier at offset 40.
    // That field is blank-padded before the label is copied in, so a label must fit in 32 bytes.
    void isoPrimary(const std::string& label) {
        char* pvd = sector(16);
        pvd[0] = 1;
        std::memcpy(pvd + 1, "CD001", 5);
        std::memset(pvd + 40, ' ', 32);
        std::memcpy(pvd + 40, label.data(), label.size());
    }
    // A UDF anchor at 256 pointing at a two-sector sequence at 300: the primary volume
    // descriptor with `field` as its volume identifier, then a terminator.
    void udfPrimary(const std::vector<unsigned char>& field) {
        // Tag 2 marks the anchor. The little-endian fields at 16 and 20 give the sequence's length
        // and first sector: 0x10 × 256 = 4096 bytes, and 44 + 1 × 256 = 300.
        char* anchor = sector(256);
        anchor[0] = 2;
        anchor[16] = 0;
        anchor[17] = 0x10; // 4096 bytes
        anchor[20] = 44;   // sector 300
        anchor[21] = 1;
        char* primary = sector(300);
        // Tag 1 is the primary volume descriptor, with its volume identifier at byte 24. Sector
        // 301 gets tag 8, so the sequence ends there.
        primary[0] = 1;
        std::memcpy(primary + 24, field.data(), field.size());
        sector(301)[0] = 8;
    }
};

// The caller's first byte is the UDF compression identifier: 8 for one byte per character, 16 for
// two big-endian bytes. The last of the 32 bytes holds how many are used, for example 10 for the
// eight-bit "Holiday é" label below.
std::vector<unsigned char> dstring(std::vector<unsigned char> characters) {
    std::vector<unsigned char> field(32, 0);
    std::copy(characters.begin(), characters.end(), field.begin());
    field[31] = static_cast<unsigned char>(characters.size());
    return field;
}

} // namespace

TEST(DiscPath, TellsFoldersImagesAndWhatIsNoDisc) {
    std::string root = scratch("disc-paths");
    // Three folders: one with an upper-case VIDEO_TS holding an IFO file, one with a lower-case
    // video_ts, and one holding only AUDIO_TS.
    fs::create_directories(root + "/disc/VIDEO_TS");
    fs::create_directories(root + "/lower/video_ts");
    fs::create_directories(root + "/empty/AUDIO_TS");
    writeFile(root + "/film.iso", {'x'});
    writeFile(root + "/disc/VIDEO_TS/VIDEO_TS.IFO", {'x'});

    struct Case {
        std::string path;
        DiscPathKind kind;
        std::string disc;
        bool videoTs;
    } cases[] = {
        {root + "/disc", DiscPathKind::Folder, root + "/disc/", true},
        {root + "/disc/", DiscPathKind::Folder, root + "/disc/", true},
        {root + "/disc/VIDEO_TS", DiscPathKind::Folder, root + "/disc/", true},
        {root + "/disc/VIDEO_TS/", DiscPathKind::Folder, root + "/disc/", true},
        {root + "/lower", DiscPathKind::Folder, root + "/lower/", true},
        {root + "/empty", DiscPathKind::Folder, root + "/empty/", false},
        {root + "/film.iso", DiscPathKind::Image, root + "/film.iso", false},
        {root + "/film.iso/", DiscPathKind::Image, root + "/film.iso", false},
        {root + "/missing", DiscPathKind::Missing, "", false},
        {root + "/film.iso/inside", DiscPathKind::Missing, "", false},
        {"/dev/null", DiscPathKind::NotDvd, "", false},
    };
    // For folders, the disc field is the root with one trailing slash, whether given with or
    // without a slash or through its VIDEO_TS folder. An image reports its path with no slash. A
    // path below a file is Missing, and /dev/null is NotDvd.
    for (const Case& c : cases) {
        DiscPathCheck check = CheckDiscPath(c.path);
        EXPECT_EQ(check.kind, c.kind) << c.path;
        EXPECT_EQ(check.disc, c.disc) << c.path;
        EXPECT_EQ(check.videoTs, c.videoTs) << c.path;
    }
}

TEST(DiscPath, ReadsTheLabelOfUdfAndIso9660Descriptors) {
    std::string root = scratch("disc-labels");
    fs::create_directories(root);
    Image both(302);
    both.isoPrimary("ISO_NAME");
    both.udfPrimary(dstring({8, 'H', 'o', 'l', 'i', 'd', 'a', 'y', ' ', 0xe9}));
    writeFile(root + "/both.iso", both.bytes);
    // Both descriptors are present and the UDF label is the one returned. Its eight-bit 0xe9 comes
    // back as the two UTF-8 bytes of "é".
    EXPECT_EQ(DescriptorLabel(root + "/both.iso"), "Holiday \xc3\xa9");

    Image wide(302);
    wide.udfPrimary(dstring({16, 0, 'F', 0x04, 0x1f, 0, '1'}));
    writeFile(root + "/wide.iso", wide.bytes);
    // With compression 16, the byte pairs 0 'F', 0x04 0x1f and 0 '1' are three characters, and the
    // middle one comes back as two UTF-8 bytes.
    EXPECT_EQ(DescriptorLabel(root + "/wide.iso"), "F\xd0\x9f"
                                                   "1");

    // Twenty sectors hold the ISO descriptor but end before the UDF anchor at 256, so the ISO
    // label is the one read.
    Image iso(20);
    iso.isoPrimary("MY_DISC");
    writeFile(root + "/iso.iso", iso.bytes);
    EXPECT_EQ(DescriptorLabel(root + "/iso.iso"), "MY_DISC");

    writeFile(root + "/short.iso", {'x'});
    // A file too short for any descriptor and a file that does not exist both give an empty label.
    EXPECT_EQ(DescriptorLabel(root + "/short.iso"), "");
    EXPECT_EQ(DescriptorLabel(root + "/missing.iso"), "");
}
