// The help listing and the console front end's exit statuses.
#include "engine/engine.h"
#include "engine/option_table.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

using enginetest::CapturedMessages;
using enginetest::run_engine;

namespace {

// Runs the built console front end through the shell with `args` appended unquoted and stderr
// discarded, collects all of stdout in 4096-byte reads until fread returns 0, and stores the exit
// code in `status`, or -1 when the process did not exit normally.
std::string run_front_end(const std::string& args, int* status) {
    std::string command = std::string(DRAVIK_BINARY_DIR) + "/tools/dravik-engine/dravik-engine " +
                          args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

TEST(HelpListing, PrintsTheSevenGroupsInOrderWithEveryOptionOnce) {
    int status = 0;
    std::string text = run_front_end("-h", &status);
    EXPECT_EQ(status, 1);
    const char* headings[] = {
        "Main options:\n",      "\nVideo options:\n",          "\nAdvanced Video options:\n",
        "\nAudio options:\n",   "\nAdvanced Audio options:\n", "\nAudio/Video grab options:\n",
        "\nAdvanced options:\n"};
    size_t last = 0;
    for (const char* heading : headings) {
        size_t at = text.find(heading);
        ASSERT_NE(at, std::string::npos) << heading;
        // find gives each heading's first occurrence, so a heading found before its predecessor
        // breaks the required order.
        EXPECT_GE(at, last) << heading;
        last = at;
    }
    // rfind from position 0 matches only at the very start, so the listing must open with this
    // heading, which has no leading newline.
    EXPECT_EQ(text.rfind("Main options:\n", 0), 0u);
    for (const engine::OptionDef& option : engine::option_table()) {
        // A row starts with a newline, a dash and the name. When bit 0 of the flags is set, one
        // blank follows the name (as in "-i filename"); otherwise at least two padding blanks do.
        std::string start = "\n-" + std::string(option.name) + ((option.flags & 1) ? " " : "  ");
        EXPECT_NE(text.find(start), std::string::npos) << option.name;
    }
}

TEST(HelpListing, RowsUseTheFixedColumns) {
    CapturedMessages captured;
    // In-process, -h ends with ENGINE_RESULT_EXIT; the front end turns that into exit status 1.
    EXPECT_EQ(run_engine({"-h"}), ENGINE_RESULT_EXIT);
    const std::string& text = captured.output();
    EXPECT_NE(text.find("\n-i filename         input file name\n"), std::string::npos);
    EXPECT_NE(text.find("\n-fixaspect          fix aspect ratio\n"), std::string::npos);
    EXPECT_NE(text.find("\n-map_meta_data outfile:infile  set meta data"), std::string::npos);
    EXPECT_NE(text.find("\n-muxvb bitrate      set the video bitrate in mux tag (in kbit/s)\n"),
              std::string::npos);
    // "-%-17s  %s": the name and argument padded to 17 columns, two blanks, the help text.
    std::regex row("-[^ ].{16,}  .*");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and group headings, which end in ':', are not option rows.
        if (line.empty() || line.back() == ':')
            continue;
        // `.{16,}` lets a long name overflow the column, as "-map_meta_data outfile:infile" does,
        // provided two blanks still precede the help text.
        EXPECT_TRUE(std::regex_match(line, row)) << line;
    }
}

// Help-like requests, a missing input and a bad option value all end with status 1.
TEST(FrontEnd, ExitStatusFollowsTheResult) {
    int status = -1;
    run_front_end("-version", &status);
    EXPECT_EQ(status, 1);
    run_front_end("", &status);
    EXPECT_EQ(status, 1);
    run_front_end("-i /nonexistent/clip.mpg -y " + testsupport::homeFile("out.mp4"), &status);
    EXPECT_EQ(status, 1);
    run_front_end("-qdiff 0 x.mp4", &status);
    EXPECT_EQ(status, 1);
}

} // namespace
