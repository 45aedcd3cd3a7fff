/*
 * Checks CProfileFile, which loads a settings file, answers Get and takes Set with section and key
 * names matched without regard to case, and writes everything back with Save.
 */
#include "platform/profile_file.h"
#include "platform/user_folders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

TEST(ProfileFile, ReadsLikeTheWindowsFormatAndSavesInFirstMetOrder) {
    std::string path = UserConfigFolder() + "/p.ini";
    // A key before any header, CRLF endings, blanks around a key and value, and a comment line.
    std::ofstream(path) << "junk=1\n[Frame Size]\r\n Value = 7 \r\nwidth=400\n; note\n"
                           "[other]\nx=y=z\n";
    CProfileFile file;
    file.Load(path);
    EXPECT_FALSE(file.Get("", "junk"));
    EXPECT_EQ(file.Get("frame size", "VALUE"), "7");
    EXPECT_EQ(file.Get("Frame Size", "Width"), "400");
    EXPECT_EQ(file.Get("Other", "x"), "y=z");
    EXPECT_FALSE(file.Get("Frame Size", "Height"));

    file.Set("Frame Size", "Height", "160");
    file.Set("New", "Value", "1");
    // Different letter case reaches the existing entry, which keeps its original spelling in the
    // saved file.
    file.Set("FRAME SIZE", "value", "8");
    ASSERT_TRUE(file.Save(path));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    // The saved text drops the key before any header and the comment, and uses LF with no blanks
    // around "=". Height goes at the end of its section, and [New] after the existing sections.
    EXPECT_EQ(text.str(), "[Frame Size]\nValue=8\nwidth=400\nHeight=160\n[other]\nx=y=z\n"
                          "[New]\nValue=1\n");
}

TEST(ProfileFile, MissingFileIsEmptyAndUnwritableFolderFailsSave) {
    CProfileFile file;
    // Loading a file that does not exist leaves an empty profile.
    file.Load(UserConfigFolder() + "/none.ini");
    EXPECT_FALSE(file.Get("a", "b"));
    file.Set("a", "b", "c");
    // Save returns false when the folder does not exist, rather than creating it.
    EXPECT_FALSE(file.Save(UserConfigFolder() + "/no/such/folder/x.ini"));
}
