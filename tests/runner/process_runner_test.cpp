/*
 * Drives ProcessRunner against a small test converter program that prints status lines, records
 * its arguments and can wait for a "q", then checks what each run leaves behind: the session's
 * item, the host's redraw and pump counts, the tool folder's log.txt and LastRun(). In every test
 * a progress run is followed by StopConverter(), while hidden runs are expected to return once the
 * program has ended. Session, host and runner are shared by all calls within one test, so
 * LastRun() and the counters reflect every call made so far.
 */
#include "profiles/command_template.h"
#include "runner/process_runner.h"
#include "tests/runner/fake_host.h"
#include "tests/runner/stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

class ProcessRunnerTest : public testing::Test, public SessionFixture {
protected:
    ProcessRunnerTest() {
        AddItem("clip");
        // Starting the item's tick a second in the past keeps the elapsed time well above zero,
        // which the positive frames-per-second check relies on.
        session.itemStartTick = MonotonicMilliseconds() - 1000;
    }
    // A record file of this test's own.
    std::string Record() const {
        // Naming the file after the current test keeps each test's recorded runs apart inside the
        // shared output folder.
        return session.outputDir + testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    ProcessRunner runner{session};
};

TEST_F(ProcessRunnerTest, ProgressRunUpdatesTheItemAndEndsWithTheConverter) {
    runner.RunWithProgress({StandIn(), "--status", "5", "--record", Record()});
    runner.StopConverter();
    const SourceItem& item = session.items[0];
    // Five status lines end at frame 125, 50 kB and 5.0 s, so the item holds the last line's
    // values; no log.txt means a successful run writes nothing there.
    EXPECT_DOUBLE_EQ(item.currentSeconds, 5.0);
    EXPECT_EQ(item.sizeKB, 50);
    EXPECT_GT(item.framesPerSecond, 0);
    EXPECT_GE(host.redraws, 1);
    EXPECT_FALSE(std::filesystem::exists(session.toolDir + "log.txt"));
}

TEST_F(ProcessRunnerTest, ConverterThatPrintsNothingEndsTheRunQuietly) {
    runner.RunWithProgress({StandIn(), "--exit", "1"});
    runner.StopConverter();
    EXPECT_EQ(host.redraws, 0);
    EXPECT_FALSE(std::filesystem::exists(session.toolDir + "log.txt"));
}

TEST_F(ProcessRunnerTest, MissingProgramIsLoggedAndTheRunEnds) {
    runner.RunWithProgress({"no-such-converter", "-i", "x"});
    runner.StopConverter();
    runner.RunWithProgress({});
    runner.StopConverter();
    runner.RunHidden({"no-such-converter"}); // logged like a run with progress
    // Each failed start appends one three-line block; codes 2 and 22 are the errno values whose
    // messages follow them. The hidden run adds a second copy of the first block, and LastRun()
    // then describes that hidden run.
    const std::string missing = "ERROR:   API         =   CreateProcess.\n"
                                "       error   code   =   2.\n"
                                "       message         =   No such file or directory.\n";
    EXPECT_EQ(ReadToolFile("log.txt"), missing +
                                           "ERROR:   API         =   CreateProcess.\n"
                                           "       error   code   =   22.\n"
                                           "       message         =   Invalid argument.\n" +
                                           missing);
    EXPECT_FALSE(runner.LastRun().Succeeded());
    EXPECT_EQ(runner.LastRun().FailureReason(),
              "cannot start no-such-converter: No such file or directory");
}

TEST_F(ProcessRunnerTest, RunsReportHowTheProgramEnded) {
    // All cases share one runner, so LastRun() must be replaced by every run. A failing reason is
    // the program path, a space and the text here; a line the program printed starting "A> " is
    // added after a colon without that prefix, as in "failed (exit status 1): x.avi: bad".
    struct Case {
        bool hidden;
        CommandArgs command;
        bool succeeded;
        std::string reason;
    } cases[] = {
        {false, {StandIn(), "--status", "2"}, true, ""},
        {false, {StandIn(), "--status", "1", "--exit", "3"}, false, "failed (exit status 3)"},
        {true, {StandIn(), "--exit", "1"}, false, "failed (exit status 1)"},
        {true,
         {StandIn(), "--say", "A> x.avi: bad", "--exit", "1"},
         false,
         "failed (exit status 1): x.avi: bad"},
        {false,
         {StandIn(), "--say", "A> y.avi: bad", "--exit", "1"},
         false,
         "failed (exit status 1): y.avi: bad"},
        {true, {StandIn()}, true, ""},
    };
    for (const Case& c : cases) {
        if (c.hidden) {
            runner.RunHidden(c.command);
        } else {
            runner.RunWithProgress(c.command);
            runner.StopConverter();
        }
        EXPECT_EQ(runner.LastRun().Succeeded(), c.succeeded) << c.command.back();
        if (!c.succeeded) {
            EXPECT_EQ(runner.LastRun().FailureReason(), StandIn() + " " + c.reason);
        }
    }
}

TEST_F(ProcessRunnerTest, SilentConverterKeepsTheWindowAnswering) {
    runner.RunWithProgress({StandIn(), "--sleep", "600"});
    runner.StopConverter();
    // The program prints nothing for 600 ms, so these pumps come from the runner's waits; the
    // upper bound allows one pump per kWaitSliceMs slice plus five, which a busy loop would
    // exceed.
    EXPECT_GE(host.pumps, 5);
    EXPECT_LE(host.pumps, 600 / ProcessRunner::kWaitSliceMs + 5); // waits, does not spin
}

TEST_F(ProcessRunnerTest, StopDuringAProgressRunSendsQuitAndWaitsForTheEnd) {
    // Stopping from inside the first redraw calls StopConverter() while RunWithProgress() is still
    // running; the flag check keeps later redraws from calling it again.
    host.onRedraw = [&](int) {
        if (session.cancelRequested)
            return;
        session.cancelRequested = true; // what the Stop button does
        runner.StopConverter();
    };
    auto start = std::chrono::steady_clock::now();
    // --wait-q keeps the program waiting after its three status lines, so the run can finish
    // within five seconds only if the runner writes "q" to it.
    runner.RunWithProgress({StandIn(), "--status", "3", "--wait-q", "--record", Record()});
    runner.StopConverter();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The first entry is the argument list closed by "--end"; the "q" read afterwards lands in a
    // second entry.
    auto runs = RecordedRuns(Record());
    ASSERT_EQ(runs.size(), 2u); // the arguments, then the "q" it read
    EXPECT_EQ(runs[1], std::vector<std::string>{"q"});
}

TEST_F(ProcessRunnerTest, CustomDeviceStopsTheConverterAtTheRangeEnd) {
    host.choices.device = 0;
    // With device choice 0 and the range ending at 2 s, the runner itself must send "q" once the
    // status reaches 2.0 s; otherwise --wait-q would hold the program.
    session.items[0].endSeconds = 2;
    runner.RunWithProgress({StandIn(), "--status", "2", "--wait-q", "--record", Record()});
    runner.StopConverter();
    EXPECT_EQ(RecordedRuns(Record()).back(), std::vector<std::string>{"q"});
    EXPECT_DOUBLE_EQ(session.items[0].currentSeconds, 2.0);
}

TEST_F(ProcessRunnerTest, StopDuringAHiddenRunEndsTheProgram) {
    // Cancel is requested from the third pump on; the 20 s sleep would break the five-second limit
    // unless the hidden run ends the program.
    host.onPump = [&] { session.cancelRequested = host.pumps >= 3; };
    auto start = std::chrono::steady_clock::now();
    runner.RunHidden({StandIn(), "--sleep", "20000"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ProcessRunnerTest, HiddenRunWaitsForTheEnd) {
    std::string made = session.outputDir + "made";
    runner.RunHidden({StandIn(), "--sleep", "200", "--create", made});
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_GE(host.pumps, 2);
}

TEST_F(ProcessRunnerTest, FileNamesReachTheConverterAsOneArgument) {
    SourceItem& item = session.items[0];
    // The name mixes quotes, a semicolon, a pipe, backticks and $( ), so each expanded placeholder
    // must reach the program as one literal argument.
    item.outputName = item.title = "a \"b\"; touch pwned | `touch pwned2` $(touch pwned3)";
    item.sourcePath = "/v/" + item.outputName + ".avi";
    ExpansionContext context{session.outputDir, 3, 0, LocalTimeNow()};
    runner.RunHidden(ExpandCommand("\"" + StandIn() + "\" --record \"" + Record() +
                                       "\" -i \"$INPUT_FILE\" \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"",
                                   item, context));
    auto runs = RecordedRuns(Record());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--record", Record(), "-i", item.sourcePath,
                                                 session.outputDir + item.outputName + ".mpg"}));
    for (const char* name : {"pwned", "pwned2", "pwned3"}) {
        EXPECT_FALSE(std::filesystem::exists(session.toolDir + name));
        EXPECT_FALSE(std::filesystem::exists(name));
    }
}

TEST_F(ProcessRunnerTest, ProgramsAreFoundInTheToolFolderFirst) {
    std::filesystem::copy_file(StandIn(), session.toolDir + "my-converter");
    std::filesystem::create_directories(session.toolDir + "bin");
    std::filesystem::copy_file(StandIn(), session.toolDir + "bin/other-converter");
    runner.RunHidden({"my-converter", "--record", Record()});
    // A bare name and a relative path with a folder part both resolve inside session.toolDir; two
    // records and no log show that both started.
    runner.RunHidden({"bin/other-converter", "--record", Record()}); // relative to the folder
    EXPECT_EQ(RecordedRuns(Record()).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(session.toolDir + "log.txt"));
}

// CLOCK_PROCESS_CPUTIME_ID counts CPU time of this process's threads only, not of the converter
// child, so the figure is the runner's own cost.
double ProcessCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// While a converter works, pellox itself only waits: its share of one core stays under 1 %, for
// a run with progress (a status line every 25 ms, as a fast converter prints them) and a hidden
// run.
TEST_F(ProcessRunnerTest, CoreStaysIdleWhileAConverterRuns) {
    auto wallStart = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    runner.RunWithProgress({StandIn(), "--status", "60", "--interval", "25"});
    runner.StopConverter();
    runner.RunHidden({StandIn(), "--sleep", "1000"});
    double cpu = ProcessCpuSeconds() - cpuStart;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // For example, 60 lines at 25 ms take about 1.5 s and the sleep 1 s more, so about 2.5 s of
    // wall time allows roughly 25 ms of CPU under the 1 % limit.
    double share = 100 * cpu / wall;
    std::printf("runner CPU while converting: %.3f %% of a core (limit 1 %%)\n", share);
    EXPECT_DOUBLE_EQ(session.items[0].currentSeconds, 60.0);
    EXPECT_LT(share, 1.0);
}

} // namespace
