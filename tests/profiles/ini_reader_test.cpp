#include "profiles/ini_reader.h"
#include "tests/profiles/ini_file.h"

#include <gtest/gtest.h>

namespace {

TEST(IniReader, ReadsValuesSectionsAndEntries) {
    std::string path = WriteIniFile("a.ini", "\xEF\xBB\xBF[Info]\r\n"
                                             "Description = A \"quoted\" text\r\n"
                                             "DefaultProfile=\"2\"\r\n"
                                             "; a comment\r\n"
                                             "\r\n"
                                             "[Fast]\n"
                                             "Title=Fast one\n"
                                             "Cmd1=tool -a x=y \"$INPUT_FILE\"\n"
                                             "a line without equals\n"
                                             "[Empty]\n"
                                             "[fast]\n"
                                             "Title=second of that name\n");
    CIniReader reader;
    EXPECT_TRUE(reader.SetPath(path));
    EXPECT_EQ(reader.GetString("Info", "Description"), "A \"quoted\" text");
    EXPECT_EQ(reader.GetString("INFO", "defaultprofile"), "2");
    EXPECT_EQ(reader.GetString("Fast", "Title"), "Fast one"); // first of two equal names wins
    EXPECT_EQ(reader.GetString("Fast", "Missing"), "");
    EXPECT_EQ(reader.GetString("Missing", "Title"), "");

    EXPECT_TRUE(reader.SectionHasKeys("Info"));
    EXPECT_FALSE(reader.SectionHasKeys("Empty"));
    EXPECT_FALSE(reader.SectionHasKeys("Missing"));

    std::vector<std::string> names;
    EXPECT_EQ(reader.GetSectionNames(names), 4);
    EXPECT_EQ(names, (std::vector<std::string>{"Info", "Fast", "Empty", "fast"}));

    std::vector<std::string> keys, values;
    ASSERT_EQ(reader.GetSectionEntries("Fast", keys, values), 3);
    EXPECT_EQ(keys, (std::vector<std::string>{"Title", "Cmd1", ""}));
    EXPECT_EQ(values, (std::vector<std::string>{"Fast one", "tool -a x=y \"$INPUT_FILE\"",
                                                "a line without equals"}));
}

TEST(IniReader, MissingFileOrFolderReadsNothing) {
    CIniReader reader;
    EXPECT_FALSE(reader.SetPath("/nonexistent/x.ini"));
    EXPECT_EQ(reader.GetString("Info", "Title"), "");
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(reader.GetSectionNames(names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(reader.SetPath(std::filesystem::temp_directory_path().string()));
}

TEST(IniReader, KeepsTheLimitsOfProfileFiles) {
    std::string longValue(3000, 'v');
    std::string text = "[Info]\nDescription=" + longValue + "\n[Big]\n";
    for (int i = 0; i < 100; ++i)
        text += "Command=" + std::string(1000, 'c') + "\n";
    for (int i = 0; i < 7000; ++i)
        text += "[section" + std::to_string(i) + "]\n";
    CIniReader reader;
    reader.SetPath(WriteIniFile("big.ini", text));

    EXPECT_EQ(reader.GetString("Info", "Description").size(), 1023u);

    std::vector<std::string> keys, values;
    int lines = reader.GetSectionEntries("Big", keys, values);
    EXPECT_EQ(lines, 65534 / 1009); // "Command=" + 1000 + terminator per line
    EXPECT_EQ(values[0].size(), 1000u);

    std::vector<std::string> names;
    int count = reader.GetSectionNames(names);
    std::size_t bytes = 1;
    for (const std::string& name : names)
        bytes += name.size() + 1;
    EXPECT_LE(bytes, CIniReader::kMaxListBytes);
    EXPECT_LT(count, 7002);
    EXPECT_GT(bytes + 14, CIniReader::kMaxListBytes); // the list is filled, not cut early
}

} // namespace
