/*
 * Checks IniFile under three sets of IniRules, one per kind of file the programs read. Parse
 * splits text into sections of numbered lines, Value looks a key up in them, and Read loads from
 * disk first, reporting through its error argument why it refused. Each rule set has a sample text
 * mixing line ends, a byte-order mark, comments, repeated keys and sections, and headers with
 * trailing text. The expected values show which of these each rule set honours.
 */
#include "platform/ini_file.h"
#include "platform/user_folders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The three kinds of file the programs read: profile files (the defaults), the ripper's
// settings file, and the converter's skin file.
const IniRules kProfile{};
// Designated initializers change only the fields they name. Every other field keeps its default,
// and kProfile keeps all of them.
const IniRules kSettings{.headerEndsWithBracket = true, .skipByteOrderMark = false};
// 64 << 10 is 65536 bytes.
const IniRules kSkin{.newlineEndsLines = false,
                     .sections = false,
                     .semicolonComments = false,
                     .skipByteOrderMark = false,
                     .largestFileBytes = 64 << 10};

// Mixes CRLF and LF endings, repeats Title within [Fast], and has both [Fast] and [fast], so
// lookups show which copy wins.
const std::string kProfileText = "\xEF\xBB\xBF[Info]\r\n"
                                 "Description = A \"quoted\" text\r\n"
                                 "DefaultProfile=\"2\"\r\n"
                                 "; a comment\r\n"
                                 ";Title=commented out\r\n"
                                 "\r\n"
                                 "[Fast]\n"
                                 "Title=Fast one\n"
                                 "Cmd1=tool -a x=y \"$INPUT_FILE\"\n"
                                 "a line without equals\n"
                                 "Title=second title\n"
                                 "[Empty]\n"
                                 "[fast]\n"
                                 "Title=second of that name\n"
                                 "[Open] trailing text\n"
                                 "Key=open\n";

// Opens with a key before any header and ends with a header that has text after its "]".
const std::string kSettingsText = "junk=1\n"
                                  "[Frame Size]\r\n"
                                  " Value = 7 \r\n"
                                  "width=400\n"
                                  "; note=1\n"
                                  "[other]\n"
                                  "x=y=z\n"
                                  "[Open] trailing text\n"
                                  "Key=open\n";

// A byte-order mark alone on the first line, tabs inside a line, and a last line with no newline
// and an empty value.
const std::string kSkinText = "\xEF\xBB\xBF\r\n"
                              "Directory=Pictures\r\n"
                              "\tBACKGROUND=Back Ground.BMP\tx\r\n"
                              "title = top.bmp\n"
                              "a comment without equals\n"
                              ";combo_back=x=y.bmp\n"
                              "background=second.bmp\n"
                              "[edit_back]=Vidéos/été.bmp\n"
                              "listbox_back=";

TEST(IniFile, ValuesFollowEachKindOfFilesRules) {
    // Among repeated keys and same-named sections, the first wins: "Fast one" over "second title".
    // In the settings file, "[Open] trailing text" is not a header, so Key stays in [other], and a
    // leading byte-order mark spoils the first header. In the skin file nothing is trimmed: "title
    // = top.bmp" has the key "title " and the value " top.bmp", a leading ";" is part of the key,
    // and a byte-order mark glued to a key hides it.
    const struct {
        const IniRules& rules;
        const std::string& text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        // Profile files: blanks around keys and values drop, quotes stay, names without case.
        {kProfile, kProfileText, "Info", "Description", "A \"quoted\" text"},
        {kProfile, kProfileText, "INFO", "defaultprofile", "\"2\""}, // after a byte-order mark
        {kProfile, kProfileText, "Info", "Title", std::nullopt},     // commented out
        {kProfile, kProfileText, "Fast", "Title", "Fast one"},       // first key, first section
        {kProfile, kProfileText, "Fast", "Cmd1", "tool -a x=y \"$INPUT_FILE\""},
        {kProfile, kProfileText, "Fast", "Missing", std::nullopt},
        {kProfile, kProfileText, "Missing", "Title", std::nullopt},
        {kProfile, kProfileText, "Open", "Key", "open"}, // a header runs to its "]"
        // The settings file: a header must end with "]"; a byte-order mark is text.
        {kSettings, kSettingsText, "", "junk", std::nullopt},
        {kSettings, kSettingsText, "frame size", "VALUE", "7"},
        {kSettings, kSettingsText, "Frame Size", "Width", "400"},
        {kSettings, kSettingsText, "Frame Size", "; note", std::nullopt},
        {kSettings, kSettingsText, "Other", "x", "y=z"},
        {kSettings, kSettingsText, "Open", "Key", std::nullopt},
        {kSettings, kSettingsText, "other", "Key", "open"}, // still in [other]
        {kSettings, "\xEF\xBB\xBF[s]\nk=v", "s", "k", std::nullopt},
        // The skin file: any control character ends a line; nothing else is dropped.
        {kSkin, kSkinText, "", "directory", "Pictures"},
        {kSkin, kSkinText, "", "background", "Back Ground.BMP"}, // first line; tab ends it
        {kSkin, kSkinText, "", "title", std::nullopt},
        {kSkin, kSkinText, "", "title ", " top.bmp"},
        {kSkin, kSkinText, "", ";COMBO_BACK", "x=y.bmp"},
        {kSkin, kSkinText, "", "[edit_back]", "Vidéos/été.bmp"},
        {kSkin, kSkinText, "", "listbox_back", ""},
        {kSkin, kSkinText, "", "a comment without equals", std::nullopt},
        {kSkin,
         "\xEF\xBB\xBF"
         "directory=x",
         "", "directory", std::nullopt},
    };
    for (const auto& c : cases) {
        // std::nullopt means the key was not found, which differs from the empty string expected
        // for listbox_back.
        EXPECT_EQ(IniFile::Parse(c.text, c.rules).Value(c.section, c.key), c.value)
            << c.section << "/" << c.key << " in " << c.text;
    }
}

TEST(IniFile, KeepsSectionsAndTheirLinesInFileOrder) {
    const IniFile file = IniFile::Parse(kProfileText, kProfile);
    std::vector<std::string> names;
    for (const IniFile::Section& section : file.Sections())
        names.push_back(section.name);
    // Sections stay in file order, including the empty one and both spellings of fast.
    EXPECT_EQ(names, (std::vector<std::string>{"Info", "Fast", "Empty", "fast", "Open"}));

    // Find ignores case and returns the first match, so this is [Fast], not [fast].
    const IniFile::Section* fast = file.Find("FAST");
    ASSERT_NE(fast, nullptr);
    std::vector<std::pair<int, std::string>> lines;
    for (const IniFile::Line& line : fast->lines)
        lines.emplace_back(line.number, line.text);
    EXPECT_EQ(lines,
              (std::vector<std::pair<int, std::string>>{{8, "Title=Fast one"},
                                                        {9, "Cmd1=tool -a x=y \"$INPUT_FILE\""},
                                                        {10, "a line without equals"},
                                                        {11, "Title=second title"}}));
    EXPECT_TRUE(file.Find("Empty")->lines.empty());

    const IniFile skin = IniFile::Parse(kSkinText, kSkin);
    ASSERT_EQ(skin.Sections().size(), 1u);
    // Splitting at every control character and keeping the non-empty pieces gives ten: the mark,
    // Directory, BACKGROUND, the stray "x" after the tab, title, the comment, ;combo_back,
    // background, [edit_back] and listbox_back.
    EXPECT_EQ(skin.Sections()[0].lines.size(), 10u); // the byte-order mark is a line of its own
}

TEST(IniFile, ReadsOnlyRegularFilesWithinTheLimit) {
    const std::string folder = UserConfigFolder();
    const std::string fifo = folder + "/fifo.ini";
    // Opening a fifo for reading blocks until a writer comes, so this case would hang unless Read
    // turns the fifo away before such an open.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder + "/big.ini";
    // Eight bytes of section and key plus 3000 semicolons make 3008 bytes, over the 2048-byte
    // limit set below.
    std::ofstream(big) << "[s]\nk=v\n" << std::string(3000, ';');
    const std::string fine = folder + "/fine.ini";
    std::ofstream(fine) << "[s]\nk=v\n";
    // Only the size limit differs from the defaults, and the error message calls 2048 bytes 2 KB.
    const IniRules small{.largestFileBytes = 2048};
    const struct {
        std::string path;
        bool read;
        std::string error;
    } cases[] = {
        {fine, true, ""},
        {"/nonexistent/x.ini", false, ""}, // missing: nothing to say
        {folder, false, "not a regular file"},
        {fifo, false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {big, false, "larger than 2 KB"},
    };
    for (const auto& c : cases) {
        // Starting from "stale" shows that Read sets the error every time: to the empty string on
        // success and for a missing file alike.
        std::string error = "stale";
        const std::optional<IniFile> file = IniFile::Read(c.path, small, error);
        EXPECT_EQ(file.has_value(), c.read) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        if (file) {
            EXPECT_EQ(file->Value("s", "k"), "v");
        }
    }
}

} // namespace
