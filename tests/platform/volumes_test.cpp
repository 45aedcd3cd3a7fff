/*
 * Checks VolumeOfPath, which finds the mount holding an existing local path; FreeBytes, which
 * gives the free space under a path; and DiscLabelText, which trims a disc label and names an
 * empty one.
 */
#include "platform/user_folders.h"
#include "platform/volumes.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(Volumes, FindsTheMountHoldingAReadablePath) {
    std::string folder = UserConfigFolder();
    std::optional<VolumeInfo> volume = VolumeOfPath(folder);
    ASSERT_TRUE(volume);
    // canonical resolves links first, so the mount point must be a prefix of the resolved path.
    EXPECT_EQ(std::filesystem::canonical(folder).string().rfind(volume->mountPoint, 0), 0u);
    EXPECT_FALSE(volume->device.empty());
    std::optional<VolumeInfo> root = VolumeOfPath("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->mountPoint, "/");

    EXPECT_TRUE(FreeBytes(folder).value_or(0) > 0);
}

TEST(Volumes, RefusesPathsThatAreNotLocalOrCannotBeRead) {
    // Empty, relative, network-share and drive-letter paths are all refused.
    for (const char* path : {"", "relative/dir", "//server/share/", "C:\\DVD\\"})
        EXPECT_FALSE(VolumeOfPath(path)) << path;
    // A folder that does not exist gives neither a volume nor a free-space figure.
    EXPECT_FALSE(VolumeOfPath(UserConfigFolder() + "/missing/"));
    EXPECT_FALSE(FreeBytes(UserConfigFolder() + "/missing/"));
}

TEST(Volumes, DiscLabelTextTrimsBlanksAndNamesTheEmptyLabel) {
    EXPECT_EQ(DiscLabelText("  MY_DISC \t"), "MY_DISC");
    // Blank and empty labels both become "unknow".
    EXPECT_EQ(DiscLabelText("   "), "unknow");
    EXPECT_EQ(DiscLabelText(""), "unknow");
}
