/*
 * Tests SkinFile, which parses name=value lines and resolves picture names against a directory
 * entry and the skin file's own folder. Names match without regard to case, and values keep their
 * text as written. A missing file gives no value and no error text.
 */
#include "converter/skin_file.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinFileTest, ReadsNamesWithoutCaseAndValuesAsWritten) {
    // Lines end in CRLF or plain LF. The lines show duplicates, a value containing "=", a line
    // without "=", and an empty value.
    const SkinFile file = SkinFile::Parse("\xEF\xBB\xBF\r\n"
                                          "Directory=Pictures\r\n"
                                          "\tBACKGROUND=Back Ground.BMP\r\n"
                                          "title = top.bmp\n"
                                          "a comment without equals\n"
                                          "combo_back=x=y.bmp\n"
                                          "background=second.bmp\n"
                                          "edit_back=Vidéos/été.bmp\n"
                                          "listbox_back=");
    // std::nullopt means the name must not be found at all.
    const struct {
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"directory", "Pictures"},
        {"background", "Back Ground.BMP"}, // the first line wins; a tab ends the line before
        {"title", std::nullopt},           // "title " with its space is another name
        {"combo_back", "x=y.bmp"},         // split at the first "="
        {"edit_back", "Vidéos/été.bmp"},   // UTF-8 stays in one piece
        {"listbox_back", ""},
        {"a comment without equals", std::nullopt},
        {"columnheader_span", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file.Value(c.name), c.value) << c.name;
}

TEST(SkinFileTest, PicturesAreFoundRelativeToTheSkinFilesOwnFolder) {
    // The skin's folder has a space and a non-ASCII letter, and both must survive in the joined
    // path.
    const std::string skin = "/home/ü/skins/Blue Sky/blue.ini";
    const struct {
        const char* text;
        std::optional<std::string> background;
    } cases[] = {
        {"directory=Images\nbackground=Back.bmp", "/home/ü/skins/Blue Sky/Images/Back.bmp"},
        {"directory=/srv/skin\nbackground=b.bmp", "/srv/skin/b.bmp"},
        {"background=b.bmp", "/home/ü/skins/Blue Sky/b.bmp"},
        {"directory=Images", std::nullopt},
    };
    // A relative directory is joined to the skin file's folder and an absolute one is used alone.
    // With no directory, the skin's own folder is used, and without a picture entry the result is
    // nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(SkinFile::Parse(c.text).PicturePath("background", skin), c.background) << c.text;
}

TEST(SkinFileTest, LongPathsAreKeptWhole) {
    // A 700-character folder name must come back whole in the joined path.
    const std::string folder(700, 'd');
    const SkinFile file = SkinFile::Parse("directory=" + folder + "\nbackground=b.bmp");
    EXPECT_EQ(file.PicturePath("background", "/s/skin.ini"), "/s/" + folder + "/b.bmp");
}

TEST(SkinFileTest, AMissingFileReadsAsNothing) {
    // why starts non-empty, so the test can see Read clear it: a missing file is not an error to
    // report.
    std::string why = "x";
    EXPECT_FALSE(SkinFile::Read("/nonexistent/skin.ini", why).has_value());
    EXPECT_EQ(why, "");
}

} // namespace
