/*
 * Checks two stores under the user's folders. CRegistry keeps one default value per
 * backslash-separated key below UserConfigFolder. PlaceholderPath and RecreatePlaceholder keep an
 * empty file in the cache folder.
 */
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/user_folders.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(Registry, KeepsDefaultValuesPerKeyAndRefusesPathsLeavingTheStore) {
    CRegistry registry = CRegistry::CurrentUser();
    // rfind from position 0 tests that Folder begins with the user config folder.
    EXPECT_EQ(registry.Folder().rfind(UserConfigFolder(), 0), 0u);
    EXPECT_FALSE(registry.DefaultValue("Software\\doru\\Param\\path"));

    ASSERT_TRUE(registry.SetDefaultValue("Software\\doru\\Param\\title set", "3"));
    // A value with a newline is accepted, and the next call replaces it.
    ASSERT_TRUE(registry.SetDefaultValue("Software\\doru\\Param\\path", "/media/a b/\nx"));
    ASSERT_TRUE(registry.SetDefaultValue("Software\\doru\\Param\\path", "/media/disc/"));
    EXPECT_EQ(registry.DefaultValue("Software\\doru\\Param\\title set"), "3");
    EXPECT_EQ(registry.DefaultValue("Software\\doru\\Param\\path"), "/media/disc/");
    // A new CurrentUser instance reads what the first one wrote, so values outlive the object that
    // set them.
    EXPECT_EQ(CRegistry::CurrentUser().DefaultValue("Software\\doru\\Param\\path"), "/media/disc/");

    // Refused keys: empty, containing a ".." part, containing an empty part, using a forward
    // slash, and containing a part that starts with a dot.
    for (const char* bad : {"", "Software\\..\\x", "Software\\\\x", "a/b", "Software\\.default"})
        EXPECT_FALSE(registry.SetDefaultValue(bad, "v")) << bad;
}

TEST(Placeholder, IsRecreatedEmptyAndFailsWhereNoFolderCanBeMade) {
    std::string path = PlaceholderPath();
    EXPECT_EQ(path, UserCacheFolder() + "/dravik/video.avs");
    ASSERT_TRUE(RecreatePlaceholder(path));
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("old", f);
        std::fclose(f);
    }
    // After "old" was written, recreating leaves a zero-byte file.
    ASSERT_TRUE(RecreatePlaceholder(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    // A file where the folder should be.
    std::string blocked = UserCacheFolder() + "/blocked";
    {
        std::FILE* f = std::fopen(blocked.c_str(), "w");
        std::fclose(f);
    }
    // blocked is a file, so no folder can be made there and the call returns false.
    EXPECT_FALSE(RecreatePlaceholder(blocked + "/video.avs"));
}
