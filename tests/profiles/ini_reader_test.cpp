/*
 * Checks CIniReader against the profile-file format. SetPath reads the file, and afterwards
 * GetString, SectionHasKeys, GetSectionNames, GetSectionEntries and SectionError answer from what
 * was read. The files are written with WriteIniFile. The tests cover a byte order mark, CRLF line
 * ends, quoting, comments, duplicate names, the size limits on values, section lists and lines,
 * refused kinds of file, and the time taken to read thousands of sections.
 */
#include "profiles/ini_reader.h"
#include "tests/profiles/ini_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

namespace {

// Lookups ignore case in both section and key. Quotes that wrap a whole value are removed, but
// inner quotes stay. A line without "=" is kept as an entry with an empty key and the whole line
// as its value. Two sections that differ only in case both appear in the name list, while lookups
// find the first.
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

// A failed SetPath leaves the reader empty. Lookups give "", and GetSectionNames clears the
// caller's vector (seeded here with "stale") and returns 0. A folder is refused just like a
// missing file.
TEST(IniReader, MissingFileOrFolderReadsNothing) {
    CIniReader reader;
    EXPECT_FALSE(reader.SetPath("/nonexistent/x.ini"));
    EXPECT_EQ(reader.GetString("Info", "Title"), "");
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(reader.GetSectionNames(names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(reader.SetPath(std::filesystem::temp_directory_path().string()));
}

// Values are cut to 1023 characters. Section entries share a 65534-byte buffer in which each line
// costs its text plus a terminator: 8 for "Command=", 1000 for the value and 1 for the terminator
// make 1009, so 64 whole lines fit. The 7002 section names, each with a terminator plus one final
// terminator, must fit kMaxListBytes. The bytes + 14 check shows the list stops only when the next
// name (at most 12 bytes here) would not fit.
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

// A FIFO, a device file and a file over 1 MB are refused, with a message naming only the file's
// base name. A missing file fails with no message. After any refusal the reader holds no sections.
TEST(IniReader, RefusesFilesThatAreNoProfileFiles) {
    std::string fifo = WriteIniFile("fifo.ini", "");
    std::filesystem::remove(fifo);
    // The test file is removed first so that the FIFO takes its path inside the test folder.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string big = WriteIniFile("big.ini", "[Info]\nTitle=x\n" + std::string(1 << 20, ';'));
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {fifo, "The profile file fifo.ini is refused: not a regular file."},
        {"/dev/zero", "The profile file zero is refused: not a regular file."},
        {big, "The profile file big.ini is refused: larger than 1 MB."},
        {"/nonexistent/x.ini", ""}, // missing: nothing to say
    };
    for (const Case& c : cases) {
        CIniReader reader;
        EXPECT_FALSE(reader.SetPath(c.path)) << c.path;
        EXPECT_EQ(reader.Error(), c.error);
        EXPECT_FALSE(reader.SectionHasKeys("Info"));
    }
}

TEST(IniReader, SectionWithAnOverLongLineIsRefusedNotCut) {
    std::string command = "Command0=tool -i x " + std::string(1100, 'a') + " \"$OUT\"";
    CIniReader reader;
    reader.SetPath(WriteIniFile("long.ini", "[Info]\nDefaultProfile=0\n; note\n[profile0]\n"
                                            "Title=Long\n" +
                                                command + "\n[profile1]\nCommand0=short\n"));
    EXPECT_EQ(reader.SectionError("profile0"),
              "The profile \"profile0\" is refused: line 6 of long.ini is longer than 1023 "
              "characters.");
    EXPECT_EQ(reader.SectionError("profile1"), "");
    EXPECT_EQ(reader.SectionError("Info"), "");
}

// 8000 profiles of three lines each. The read and every Title lookup together are held to 0.5 s.
// Names index 0 is Info, which has no Title, so the loop starts at 1.
TEST(IniReader, ReadsALargeFileOnce) {
    std::string text = "[Info]\nDefaultProfile=0\n";
    for (int i = 0; i < 8000; ++i)
        text +=
            "[profile" + std::to_string(i) + "]\nTitle=Profile " + std::to_string(i) +
            "\nCommand0=dravik-engine -i \"$INPUT_FILE\" -b 768 \"$OUTPUT_DIR$OUTPUT_FILE.mp4\"\n";
    CIniReader reader;
    auto start = std::chrono::steady_clock::now();
    reader.SetPath(WriteIniFile("many.ini", text));
    std::vector<std::string> names;
    reader.GetSectionNames(names);
    std::size_t titles = 0;
    for (std::size_t i = 1; i < names.size(); ++i)
        titles += !reader.GetString(names[i], "Title").empty();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(titles, names.size() - 1);
    EXPECT_EQ(reader.GetString("profile7999", "Title"), "Profile 7999");
    std::printf("8000 sections read in %.3f s (limit 0.5 s)\n", seconds);
    EXPECT_LT(seconds, 0.5);
}

} // namespace
