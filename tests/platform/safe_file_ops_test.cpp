/*
 * Checks the file helpers. CopyFileSafely copies with a progress callback that can stop it, never
 * overwrites, and leaves no temporary file. IsRegularFile and DeleteFileForGood deal with fifos
 * and folders. SpaceOfVolume and RemovableVolumes report disk space and mounts, the latter also
 * from a given mountinfo file. Failures come back as a FileOpResult whose reason text is compared
 * word for word.
 */
#include "platform/safe_file_ops.h"
#include "platform/user_folders.h"
#include "platform/volumes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Recreated empty on each call and returned with a trailing slash, so file names are appended
// directly.
std::string Folder(const std::string& name) {
    fs::path folder = fs::path(UserDataFolder()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(SafeFileOps, CopyKeepsTheDataAndNeverReplacesAFile) {
    const std::string folder = Folder("copy");
    // 3 << 20 is 3145728 bytes. The single 'y' at byte 12345 makes misplaced data fail the
    // comparison.
    std::string data(3 << 20, 'x');
    data[12345] = 'y';
    std::ofstream(folder + "movie", std::ios::binary) << data;
    std::ofstream(folder + "taken") << "old";
    uint64_t reported = 0;
    // The callback stores the latest byte count and lets the copy go on once any bytes are
    // reported. The last count must equal the file size.
    FileOpResult copied = CopyFileSafely(folder + "movie", folder + "copy",
                                         [&](uint64_t bytes) { return (reported = bytes) > 0; });
    EXPECT_TRUE(copied.ok) << copied.reason;
    EXPECT_EQ(reported, data.size());
    EXPECT_EQ(Contents(folder + "copy"), data);

    FileOpResult clash = CopyFileSafely(folder + "movie", folder + "taken");
    EXPECT_FALSE(clash.ok);
    // The reason is the system's text for an existing target, and the target keeps its old
    // contents.
    EXPECT_EQ(clash.reason, "File exists");
    EXPECT_EQ(Contents(folder + "taken"), "old");

    FileOpResult stopped =
        CopyFileSafely(folder + "movie", folder + "stopped", [](uint64_t) { return false; });
    // Returning false at the first report stops the copy. Only movie, taken and copy remain, so
    // neither the stopped copy nor a temporary file is left.
    EXPECT_EQ(stopped.reason, "Cancelled");
    // Nothing but the files made above: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 3);
}

TEST(SafeFileOps, RefusesWhatIsNotARegularFile) {
    const std::string folder = Folder("special");
    ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
    fs::create_directory(folder + "sub");
    EXPECT_FALSE(IsRegularFile(folder + "fifo"));
    EXPECT_EQ(CopyFileSafely(folder + "fifo", folder + "out").reason, "Not a regular file");
    EXPECT_EQ(CopyFileSafely(folder + "sub", folder + "out").reason, "Not a regular file");
    EXPECT_EQ(CopyFileSafely(folder + "missing", folder + "out").reason,
              "No such file or directory");
    // A folder is refused and kept, while a fifo can be deleted.
    EXPECT_EQ(DeleteFileForGood(folder + "sub").reason, "It is a folder");
    EXPECT_TRUE(fs::is_directory(folder + "sub"));
    EXPECT_TRUE(DeleteFileForGood(folder + "fifo").ok);
    // None of the refused copies made an output file.
    EXPECT_FALSE(fs::exists(folder + "out"));
}

TEST(SafeFileOps, VolumeSpaceOfAFolderAndOfNothing) {
    std::optional<VolumeSpace> space = SpaceOfVolume(UserDataFolder());
    ASSERT_TRUE(space);
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    // An empty path and a missing folder both give no result.
    EXPECT_FALSE(SpaceOfVolume(""));
    EXPECT_FALSE(SpaceOfVolume(UserDataFolder() + "/missing/"));
    // Whatever removable mounts the machine has, possibly none, each must name a mount point.
    for (const VolumeInfo& volume : RemovableVolumes())
        EXPECT_FALSE(volume.mountPoint.empty());
}

TEST(SafeFileOps, RemovableVolumesAreTheMountsUnderMediaInOrder) {
    const std::string mountinfo = Folder("mounts") + "mountinfo";
    // Each line has the mount point as its fifth field, with a space escaped as \040, and the
    // source device after the " - " separator and the file system type. The last line repeats
    // mount 41.
    std::ofstream(mountinfo)
        << "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
           "40 22 8:17 / /run/media/ann/STICK rw shared:9 - vfat /dev/fake-sdz1 rw\n"
           "41 22 8:33 / /media/ann/MY\\040PSP rw shared:10 - vfat /dev/fake-sdy1 rw\n"
           "42 22 0:50 / /mnt/scratch rw - tmpfs tmpfs rw\n"
           "43 22 8:33 / /media/ann/MY\\040PSP rw shared:10 - vfat /dev/fake-sdy1 rw\n";
    std::vector<VolumeInfo> volumes = RemovableVolumes(mountinfo);
    ASSERT_EQ(volumes.size(), 2u);
    // Two results. The root and /mnt mounts are left out, the repeated line gives one entry, and
    // "/media/ann/MY PSP", its escape decoded, comes before /run/media/ann/STICK although it is
    // listed later.
    EXPECT_EQ(volumes[0].mountPoint, "/media/ann/MY PSP");
    EXPECT_EQ(volumes[0].device, "/dev/fake-sdy1");
    EXPECT_EQ(volumes[1].mountPoint, "/run/media/ann/STICK");
}
