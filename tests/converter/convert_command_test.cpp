/*
 * Drives RunConvertCommand, the command-line conversion path, with an argument list, a tool folder
 * and captured output and error streams, then checks its exit status and printed text. Profile
 * files are written into the tool folder before a run, so the command finds them there. The cases
 * are profile numbers that must be refused as usage errors, a source that is a FIFO and must fail
 * without blocking, and two items converting at once, whose results print as each ends while the
 * exit status reports the failed one.
 */
#include "converter/convert_command.h"
#include "tests/runner/stand_in.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

TEST(ConvertCommand, RefusesProfileNumbersThatDoNotFit) {
    // Each value is a profile number that must be refused: zero, a negative, one past the 32-bit
    // unsigned range (4294967297 is 2^32 + 1), one far beyond any integer width, and one with
    // trailing text.
    for (const char* profile : {"0", "-1", "4294967297", "99999999999999999999", "2x"}) {
        std::ostringstream out, err;
        // The tool folder does not exist, so no profile can be read, yet status 2 with usage text
        // is still required.
        int status = RunConvertCommand({"--convert", "/v/clip.avi", "--device", "psp", "--profile",
                                        profile, "--out", "/tmp/out"},
                                       "/nonexistent/", {}, out, err);
        EXPECT_EQ(status, 2) << profile;
        EXPECT_NE(err.str().find("usage:"), std::string::npos) << profile;
    }
}

TEST(ConvertCommand, ASourceThatIsNotAFileFailsItsItemAtOnce) {
    const std::string toolDir = testsupport::homeFile("fifo-tools/");
    const std::string outDir = testsupport::homeFile("fifo-out/");
    std::filesystem::create_directories(toolDir);
    std::filesystem::create_directories(outDir);
    // The smallest profile file the run accepts: one profile section, P1, named first by
    // DefaultProfile, whose single step is the word true.
    std::ofstream(toolDir + "PSP_Profile.ini")
        << "[Info]\nDescription=test\nDefaultProfile=1\n[P1]\nTitle=T\nC1=true\n";
    const std::string fifo = testsupport::homeFile("FIFO.mp4");
    // A named pipe: opening it for reading waits for a writer that never comes, so the timing
    // check below catches a run that opens the source.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int status = RunConvertCommand({"--convert", fifo, "--device", "psp", "--out", outDir},
                                         toolDir, {}, out, err);
    // The goal is 1 s; the suite fails at twice it (a FIFO that is opened blocks for good).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A failed item gives status 1, not the usage status 2.
    EXPECT_EQ(status, 1);
    // The item fails with its reason (the queue words it).
    EXPECT_NE(out.str().find("Failed: "), std::string::npos) << out.str();
    // The failed item must leave no output file behind.
    EXPECT_TRUE(std::filesystem::is_empty(outDir));
}

// Items converting at once end in any order: each one's result is printed as it ends, and the
// exit status counts every item.
TEST(ConvertCommand, PrintsEachItemsResultAsItEnds) {
    const std::string toolDir = testsupport::homeFile("batch-tools/");
    const std::string outDir = testsupport::homeFile("batch-out/");
    std::filesystem::create_directories(toolDir);
    std::filesystem::create_directories(outDir);
    // The placeholders are filled for each item: $OUTPUT_DIR$OUTPUT_FILE.mpg names the file the
    // step creates, which is why the results are reported as 0.mpg and 3.mpg.
    std::ofstream(toolDir + "Xbox_Profile.ini")
        << "[Info]\nDescription=test\nDefaultProfile=1\n[P1]\nTitle=T\nC1=\"" << StandIn()
        << "\" --status 2 --interval 100 --exit $TITLE --create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"\n";
    std::vector<std::string> args = {"--convert"};
    for (const char* name : {"3", "0"}) { // the stand-in exits with its title
        args.push_back(testsupport::homeFile(std::string(name) + ".avi"));
        std::ofstream(args.back()) << "source";
    }
    args.insert(args.end(), {"--device", "xbox", "--out", outDir});
    std::ostringstream out, err;
    // Status 1 because one of the two items fails; the order of the two result lines is not
    // checked.
    EXPECT_EQ(RunConvertCommand(args, toolDir, {}, out, err), 1);
    EXPECT_NE(out.str().find("0.mpg: Finished\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("3.mpg: Failed: "), std::string::npos) << out.str();
    // The failure text carries the step's exit code, 3, matching the item named 3.
    EXPECT_NE(out.str().find("(exit status 3)"), std::string::npos) << out.str();
}

} // namespace
