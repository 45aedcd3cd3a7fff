/*
 * Runs ConversionQueue end to end. Each test picks a device through host.choices, writes that
 * device's profile into the tool folder with commands that launch the StandIn() program, arranges
 * files in the output folder, calls ConvertQueue, and then checks what ran, which files are left,
 * each item's status and counters, and what the host was told. Every command passes --record with
 * a file named after the current test, so RecordedRuns reads back only that test's runs, in the
 * order they were recorded. Stops are issued from the host's onPump or onRedraw hooks, which these
 * tests rely on being called while ConvertQueue runs; most hooks check cancelRequested so they
 * stop only once.
 */
#include "converter/conversion_queue.h"
#include "converter/progress_text.h"
#include "profiles/device_table.h"
#include "tests/runner/fake_host.h"
#include "tests/runner/stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Labels = std::vector<std::string>;

// Fixture joining gtest with SessionFixture, which supplies session, host and the tool and output
// folders; every test begins with one item titled "clip".
class ConversionQueueTest : public testing::Test, public SessionFixture {
protected:
    ConversionQueueTest() {
        // Item 0 is added here, after queue is built, so tests can still add, copy or edit items
        // before ConvertQueue; list position 0 gives a selected profile, while -1 leaves none
        // selected, as a case below checks.
        AddItem("clip");
        host.choices.listPosition = 0;
    }

    // The record path is the tool folder plus the running test's name, so runs of other tests
    // never mix in; tests that loop over cases delete it between cases.
    std::string Record() const {
        return session.toolDir + testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // Plain concatenation: outputDir must end in a separator, which is why tests that change it
    // append a trailing slash.
    std::string Out(const std::string& name) const { return session.outputDir + name; }

    // A stand-in command whose first argument names the step.
    std::string Step(const std::string& label, const std::string& options = "") const {
        // The program path and the record path are both quoted; options go last unchanged, so
        // placeholders such as $OUTPUT_DIR$OUTPUT_FILE in them, or $TITLE in a label, are left for
        // the queue to expand (a $TITLE label reaches the record as the item's title, e.g.
        // "clip").
        return "\"" + StandIn() + "\" " + label + " --record \"" + Record() + "\" " + options;
    }
    void WriteProfile(const std::string& file, const std::vector<std::string>& commands) {
        // Writes one profile, P1, marked default under [Info], with its commands as C1, C2, … in
        // the given order; two commands give a C1= line and a C2= line, which the queue runs as
        // steps in that order. An empty string still makes a key with no command.
        std::string text = "[Info]\nDescription=test\nDefaultProfile=1\n[P1]\nTitle=T\n";
        for (std::size_t i = 0; i < commands.size(); ++i)
            text += "C" + std::to_string(i + 1) + "=" + commands[i] + "\n";
        WriteToolFile(file, text);
    }
    // Reduces each recorded run to its first argument, the step label; a run with no arguments
    // shows as an empty label, so the count of runs still matches.
    Labels RunLabels() const {
        Labels labels;
        for (const auto& run : RecordedRuns(Record()))
            labels.push_back(run.empty() ? "" : run[0]);
        return labels;
    }
    // Writes a single byte, so a test can tell the file from anything a step creates and check
    // that it was not replaced, as the size check on clip.mpg does.
    void Touch(const std::string& name) { std::ofstream(Out(name)) << "x"; }

    // Declared after the bases, so session exists when the queue is built around it; one queue
    // serves every ConvertQueue call in a test, including the repeated calls of looped cases.
    ConversionQueue queue{session};
};

TEST_F(ConversionQueueTest, PspRunsTheThumbnailHiddenThenTheMovie) {
    host.choices.device = kDevicePsp;
    WriteProfile("PSP_Profile.ini",
                 {Step("thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
                  Step("movie", "--status 3 --create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
    // The thumbnail step sets no status, so statuses hold only Converting; --status 3 makes the
    // movie report 3 s, which lands in currentSeconds. PSP files are named M4V plus the item's
    // file number, 12345 for the fixture's item.
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"thumb", "movie"}));
    EXPECT_TRUE(fs::exists(Out("M4V12345.THM")));
    EXPECT_TRUE(fs::exists(Out("M4V12345.MP4")));
    EXPECT_EQ(host.statuses, (std::vector<int>{kStatusConverting}));
    EXPECT_EQ(session.items[0].finished, 1);
    EXPECT_DOUBLE_EQ(session.items[0].currentSeconds, 3.0);
    // Converting turns on at the start and off at the end, once each.
    EXPECT_EQ(host.convertingChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.messages, Labels{"Information:   Converting Finished  "});
    EXPECT_FALSE(session.converting);
}

TEST_F(ConversionQueueTest, AnOutputFolderWhoseParentIsMissingTooIsMade) {
    host.choices.device = kDevicePsp;
    // Two levels are missing under the fresh folder, so the queue must create the parent as well
    // as the last folder.
    session.outputDir = Folder("fresh") + "Videos/pellox/";
    WriteProfile("PSP_Profile.ini",
                 {Step("thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
                  Step("movie", "--status 3 --create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
    queue.ConvertQueue();
    EXPECT_TRUE(fs::exists(session.outputDir + "M4V12345.MP4"));
    EXPECT_EQ(session.items[0].finished, 1);
}

TEST_F(ConversionQueueTest, ThreeGp2RunsEveryStepAndDeletesItsTemporaries) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gp2Aac;
    // Five steps: the first writes _temp.3gp, the second _temp_2.3g2 and the fourth the final
    // .3g2; the third and fifth write nothing.
    WriteProfile("3GP2_AAC_Profile.ini",
                 {Step("convert", "--status 2 --create \"$OUTPUT_DIR$OUTPUT_FILE_temp.3gp\""),
                  Step("export", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp_2.3g2\""), Step("three"),
                  Step("change", "--create \"$OUTPUT_DIR$OUTPUT_FILE.3g2\""), Step("five")});
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"convert", "export", "three", "change", "five"}));
    // Three statuses are reported for five steps, in this order.
    EXPECT_EQ(host.statuses,
              (std::vector<int>{kStatusConverting, kStatusExporting, kStatusChanging}));
    // Both temporaries are gone once the last step has run; only the final file remains of the
    // item's outputs.
    EXPECT_FALSE(fs::exists(Out("clip_temp.3gp")));
    EXPECT_FALSE(fs::exists(Out("clip_temp_2.3g2")));
    EXPECT_TRUE(fs::exists(Out("clip.3g2")));
    EXPECT_EQ(session.items[0].finished, 1);
}

TEST_F(ConversionQueueTest, StopWhileExportingDeletesExactlyWhatTheCleanUpTableNames) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gpAac;
    // Shutdown is ticked so the test can show that a stop does not shut down.
    host.shutdownTicked = true;
    AddItem("second");
    session.currentItem = -1;
    queue.SetParallelLimit(1); // the second item waits: a Stop keeps it from starting
    // With a limit of 1 only the first item runs; export's --sleep 20000 keeps it running, and the
    // hook below waits for its clip.3gp before stopping.
    WriteProfile("3GP_AAC_Profile.ini",
                 {Step("convert", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp.3gp\""),
                  Step("export", "--create \"$OUTPUT_DIR$OUTPUT_FILE.3gp\" --sleep 20000"),
                  Step("three")});
    // Names that look like outputs of this or other runs but were made by none of them, so the
    // stop's clean-up must leave all four.
    for (const char* name : {"clip_temp_2.3g2", "clip.3g2", "other.3gp", "clip.mp4"})
        Touch(name);
    // Stops once the export is running and its output already exists, so the clean-up has a
    // half-made clip.3gp to delete.
    host.onPump = [&] {
        if (session.items[0].status == kStatusExporting && !session.cancelRequested &&
            fs::exists(Out("clip.3gp")))
            queue.StopConversion();
    };
    queue.ConvertQueue();

    // three never starts: the stop ends the pipeline after export.
    EXPECT_EQ(RunLabels(), (Labels{"convert", "export"}));
    EXPECT_FALSE(fs::exists(Out("clip_temp.3gp")));
    EXPECT_FALSE(fs::exists(Out("clip.3gp")));
    for (const char* name : {"clip_temp_2.3g2", "clip.3g2", "other.3gp", "clip.mp4"})
        EXPECT_TRUE(fs::exists(Out(name))) << name;
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(session.items[0].finished, 0);
    EXPECT_EQ(session.items[1].status, kStatusIdle); // the queue stopped
    EXPECT_EQ(host.shutdowns, 0);
    // Neither item finished, so the count is 0 of the 2 items.
    EXPECT_EQ(host.messages, Labels{"Information:   Converting stopped: 0 of 2 files finished  "});
}

// Wherever a Stop lands, the item leaves nothing that looks finished: not its movie, not its
// thumbnail; the items before it stay, and the message counts them.
TEST_F(ConversionQueueTest, StoppedItemLeavesNoFileOfItsOwn) {
    // Each case is a device, its profile file, its commands and the files the second item would
    // make; the PSP names them by file number, so 12346 gives M4V12346, while the Xbox names them
    // by title.
    struct Case {
        int device;
        const char* file;
        std::vector<std::string> commands;
        std::vector<std::string> outputs; // of the second item
    } cases[] = {
        {kDevicePsp,
         "PSP_Profile.ini",
         {Step("thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
          Step("movie", "--create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\" --status 10")},
         {"M4V12346.THM", "M4V12346.MP4"}},
        {kDeviceXbox,
         "Xbox_Profile.ini",
         {Step("movie", "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\" --status 10")},
         {"second.mpg"}},
    };
    // AddItem returns the new item, so its file number can be set in place.
    AddItem("second").fileNumber = 12346;
    queue.SetParallelLimit(1); // the first item has finished when the second is stopped
    for (const Case& c : cases) {
        for (double stopAt : {1.0, 5.0, 9.0}) { // 10, 50 and 90 % of the 10 s range
            SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(stopAt));
            host.choices.device = c.device;
            host.messages.clear();
            // Each pass starts with an empty output folder, so any file found afterwards comes
            // from that pass.
            fs::remove_all(session.outputDir);
            fs::create_directories(session.outputDir);
            WriteProfile(c.file, c.commands);
            session.items[0].endSeconds = 0.5; // the first item finishes
            // Stops only on a redraw of the second item once its reported time reaches stopAt;
            // with a limit of 1 the first item is already done by then.
            host.onRedraw = [&](int index) {
                if (index == 1 && session.items[1].currentSeconds >= stopAt &&
                    !session.cancelRequested)
                    queue.StopConversion();
            };
            queue.ConvertQueue();
            EXPECT_EQ(session.items[0].finished, 1);
            EXPECT_EQ(session.items[1].status, kStatusCanceled);
            for (const std::string& name : c.outputs)
                EXPECT_FALSE(fs::exists(Out(name))) << name;
            // The first item finished and is counted; the stopped one is not.
            EXPECT_EQ(host.messages,
                      Labels{"Information:   Converting stopped: 1 of 2 files finished  "});
        }
    }
}

TEST_F(ConversionQueueTest, StopDuringTheMovieSendsQuitAndMarksTheItemCanceled) {
    host.choices.device = kDevicePsp;
    // --wait-q keeps the movie running until it is sent q; --status 2 gives it progress to report.
    WriteProfile("PSP_Profile.ini", {Step("thumb"), Step("movie", "--status 2 --wait-q")});
    // Stops at the first redraw that shows any progress, which falls during the movie because the
    // thumbnail step has no --status.
    host.onRedraw = [&](int) {
        if (session.items[0].currentSeconds > 0 && !session.cancelRequested)
            queue.StopConversion();
    };
    queue.ConvertQueue();
    auto runs = RecordedRuns(Record());
    // Three runs: thumb, movie, and an entry holding only q, recorded when the movie reads the
    // quit that the stop sent.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2], Labels{"q"});
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(host.messages.size(), 1u);
}

// A step that fails ends its item's pipeline: the row shows "Failed" with the reason, the files
// its steps made are gone, files they did not make stay, and the queue goes on.
TEST_F(ConversionQueueTest, FailedStepFailsTheItemAndTheQueueGoesOn) {
    // Option strings the cases reuse: thumb writes the .THM; movie reports 2 s and writes the
    // .MP4.
    const std::string thumb = "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\"";
    const std::string movie = "--status 2 --create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"";
    // Each case gives the commands, the labels expected in the record and part of the failure
    // reason: a non-zero exit, no --create at all, an output named but not written, and a first
    // command that cannot start, which records no run.
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        Labels runs;
        std::string reason;
    } cases[] = {
        {"converter failed",
         {Step("thumb", thumb), Step("movie", movie + " --exit 3")},
         {"thumb", "movie"},
         "failed (exit status 3)"},
        {"no output", {Step("thumb", thumb), Step("movie")}, {"thumb", "movie"}, "made no"},
        {"output named but not written",
         {Step("thumb", thumb), Step("movie", "\"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")},
         {"thumb", "movie"},
         "wrote no M4V12345.MP4"},
        {"hidden program missing",
         {"no-such-thumbnailer \"$OUTPUT_DIR$OUTPUT_FILE.THM\"", Step("movie", movie)},
         {},
         "cannot start no-such-thumbnailer: No such file or directory"},
    };
    host.choices.device = kDevicePsp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(session.outputDir);
        fs::create_directories(session.outputDir);
        // Each case then reads only its own runs.
        fs::remove(Record());
        // keep.THM has the thumbnail's extension but was not made by the run, so it must survive
        // the clean-up that removes the item's own .THM.
        Touch("keep.THM");
        host.messages.clear();
        WriteProfile("PSP_Profile.ini", c.commands);
        queue.ConvertQueue();
        EXPECT_EQ(RunLabels(), c.runs);
        const SourceItem& item = session.items[0];
        EXPECT_EQ(item.status, kStatusFailed);
        EXPECT_EQ(item.finished, 0);
        EXPECT_NE(item.failureReason.find(c.reason), std::string::npos) << item.failureReason;
        EXPECT_EQ(ProgressText(item).text, "Failed");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(session.outputDir))
            left.push_back(entry.path().filename().string());
        // Only keep.THM is left: the failed item's thumbnail is deleted too, not just the movie.
        EXPECT_EQ(left, Labels{"keep.THM"});
        EXPECT_EQ(queue.LastOutcome().Count(ItemOutcome::Failed), 1);
        EXPECT_EQ(host.messages, Labels{std::string("Warning: ") + kSomeFailedMessage});
    }
    // After these failures, the log in the tool folder mentions CreateProcess.
    EXPECT_NE(ReadToolFile("log.txt").find("CreateProcess"), std::string::npos);
}

TEST_F(ConversionQueueTest, MissingSourceFailsWithoutRunningAnything) {
    host.choices.device = kDevicePsp;
    WriteProfile("PSP_Profile.ini", {Step("thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
                                     Step("movie", "--create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
    // The first item's source does not exist; the second item, good, still runs both steps, and
    // the two labels recorded are its own.
    session.items[0].sourcePath = "/nonexistent/missing.avi";
    AddItem("good");
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"thumb", "movie"}));
    EXPECT_EQ(session.items[0].status, kStatusFailed);
    EXPECT_EQ(session.items[0].failureReason,
              "cannot read the source file: No such file or directory");
    EXPECT_EQ(session.items[1].finished, 1);
}

TEST_F(ConversionQueueTest, ProfileProblemsFailTheItemAndRunNothing) {
    // Each case gives the profile text, the list position and part of the reason: an empty file, a
    // file with no DefaultProfile and position -1, and a line over the length limit.
    struct Case {
        const char* name;
        std::string file;
        int listPosition;
        std::string reason;
    } cases[] = {
        {"no sections", "", 0, "no profiles in Xbox_Profile.ini"},
        {"no profile selected",
         "[Info]\nDescription=x\nC=" + Step("info") + "\n[P1]\nTitle=T\nC=" + Step("one") + "\n",
         -1, "no profile is selected"},
        {"over-long line",
         "[Info]\nDefaultProfile=1\n[P1]\nTitle=T\nC=" + Step("long", std::string(1100, 'a')) +
             "\n",
         0, "line 5 of Xbox_Profile.ini is longer than 1023 characters"},
    };
    host.choices.device = kDeviceXbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteToolFile("Xbox_Profile.ini", c.file);
        host.choices.listPosition = c.listPosition;
        queue.ConvertQueue();
        // Nothing is recorded, so the problem is found before any command starts.
        EXPECT_TRUE(RunLabels().empty());
        EXPECT_EQ(session.items[0].status, kStatusFailed);
        EXPECT_NE(session.items[0].failureReason.find(c.reason), std::string::npos)
            << session.items[0].failureReason;
    }
}

TEST_F(ConversionQueueTest, StopDuringTheThumbnailStartsNoMovie) {
    host.choices.device = kDevicePsp;
    // The thumbnail sleeps 20000, so it is still running at the third pump.
    WriteProfile("PSP_Profile.ini", {Step("thumb", "--sleep 20000"),
                                     Step("movie", "--create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
    host.onPump = [&] {
        // Stops during the thumbnail; pumps reaches 3 only once, so no cancelRequested check is
        // needed.
        if (host.pumps == 3)
            queue.StopConversion();
    };
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), Labels{"thumb"});
    EXPECT_FALSE(fs::exists(Out("M4V12345.MP4")));
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
}

// Outputs and temporaries move to names no file has: an existing output, the same source added
// twice, and a user's file named like a temporary all stay as they were.
TEST_F(ConversionQueueTest, NoExistingFileIsWrittenOverOrDeleted) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gpAac;
    // The steps write the temporary and then the final .3gp; the third command is empty.
    WriteProfile("3GP_AAC_Profile.ini",
                 {Step("convert", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp.3gp\""),
                  Step("export", "--create \"$OUTPUT_DIR$OUTPUT_FILE.3gp\""), ""});
    // clip.3gp takes the name clip, and clip_2_temp.3gp blocks clip_2 through its temporary, so
    // the first item moves on to clip_3.
    std::ofstream(Out("clip.3gp")) << "the user's movie";
    std::ofstream(Out("clip_2_temp.3gp")) << "the user's notes";
    // A copy of item 0 with the same source and output name; it must take the next free name,
    // clip_4, rather than share clip_3.
    session.items.push_back(session.items[0]);
    queue.ConvertQueue();
    EXPECT_EQ(session.items[0].outputName, "clip_3");
    EXPECT_EQ(session.items[1].outputName, "clip_4");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(session.outputDir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the user's two files and the two new outputs are left: no temporary remains and nothing
    // else was touched.
    EXPECT_EQ(left, (Labels{"clip.3gp", "clip_2_temp.3gp", "clip_3.3gp", "clip_4.3gp"}));
    std::ifstream movie(Out("clip.3gp"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(movie), {}), "the user's movie");
    EXPECT_EQ(session.items[1].finished, 1);
}

TEST_F(ConversionQueueTest, NamesStayWithinTheFileSystemsLimit) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gp2Aac;
    WriteProfile("3GP2_AAC_Profile.ini",
                 {Step("convert", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp.3gp\""),
                  Step("export", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp_2.3g2\""), "",
                  Step("change", "--create \"$OUTPUT_DIR$OUTPUT_FILE.3g2\""), ""});
    SourceItem& item = session.items[0];
    // 250 characters plus the longest suffix, _temp_2.3g2 (11), would make 261; the name is cut to
    // 244, so the longest file name is exactly 255.
    item.title = item.outputName = std::string(250, 'n');
    queue.ConvertQueue();
    EXPECT_EQ(item.finished, 1) << item.failureReason;
    EXPECT_EQ(item.outputName.size() + std::string("_temp_2.3g2").size(), 255u);
    EXPECT_TRUE(fs::exists(Out(item.outputName + ".3g2")));
}

TEST_F(ConversionQueueTest, OnlyTickedItemsAreConverted) {
    host.choices.device = kDevicePocketPc;
    // A $TITLE label records each item's title, so the record shows which items ran.
    WriteProfile("PPC_Profile.ini", {Step("$TITLE", "--create \"$OUTPUT_DIR$OUTPUT_FILE.avi\"")});
    // Unticked: it must not run and must not count as finished.
    AddItem("second").checked = false;
    AddItem("third");
    queue.ConvertQueue();
    Labels labels = RunLabels();
    std::sort(labels.begin(), labels.end()); // the two may run at once
    EXPECT_EQ(labels, (Labels{"clip", "third"}));
    EXPECT_EQ(session.items[1].finished, 0);
}

TEST_F(ConversionQueueTest, SourceInTheOutputFolderGetsTheNextFreeNameLikeAnyClash) {
    host.choices.device = kDeviceXbox;
    WriteProfile("Xbox_Profile.ini", {Step("$TITLE", "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"")});
    Touch("clip.mpg");
    // The source is clip.mpg in the output folder, so the output cannot take clip and goes to
    // clip_2.
    session.items[0].sourcePath = Out("clip.mpg");
    queue.ConvertQueue();
    EXPECT_EQ(session.items[0].finished, 1) << session.items[0].failureReason;
    EXPECT_EQ(session.items[0].outputName, "clip_2");
    EXPECT_TRUE(fs::exists(Out("clip_2.mpg")));
    EXPECT_EQ(fs::file_size(Out("clip.mpg")), 1u) << "the source stays as it was";
}

// A range whose Begin Time is its End Time would convert nothing (or, left to the converter, the
// whole file): Start refuses it and says which file; nothing runs and the rows stay. A source
// whose length could not be read (0 .. 0) is converted whole.
TEST_F(ConversionQueueTest, StartRefusesAnEmptyRange) {
    host.choices.device = kDeviceXbox;
    WriteProfile("Xbox_Profile.ini", {Step("$TITLE", "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"")});
    AddItem("empty");
    // Begin equals end at 5 s: this empty range on the second item refuses the whole Start, the
    // first item included.
    session.items[1].beginSeconds = session.items[1].endSeconds = 5;
    queue.ConvertQueue();
    EXPECT_TRUE(RecordedRuns(Record()).empty());
    // Converting never turned on, so nothing started.
    EXPECT_TRUE(host.convertingChanges.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].starts_with("Error: The range of empty.avi is empty"))
        << host.messages[0];
    // Both rows remain.
    EXPECT_EQ(session.items.size(), 2u);

    // 0 .. 0 stands for a length that could not be read, so the item converts whole and both items
    // run.
    session.items[1].beginSeconds = session.items[1].endSeconds = 0;
    queue.ConvertQueue();
    Labels labels = RunLabels();
    std::sort(labels.begin(), labels.end()); // the two may run at once
    EXPECT_EQ(labels, (Labels{"clip", "empty"}));
}

TEST_F(ConversionQueueTest, StartNeedsATickedItemAndAnOutputFolder) {
    session.items[0].checked = false;
    // With no item ticked, Start does nothing and shows no message.
    queue.ConvertQueue();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.convertingChanges.empty());

    session.items[0].checked = true;
    // An empty output folder is refused with a message before converting turns on.
    session.outputDir.clear();
    queue.ConvertQueue();
    EXPECT_EQ(host.messages, Labels{"Error: Please set the output directory firstly"});
    EXPECT_TRUE(host.convertingChanges.empty());
}

TEST_F(ConversionQueueTest, MissingOutputFolderIsCreated) {
    host.choices.device = kDeviceXbox;
    WriteProfile("Xbox_Profile.ini", {Step("x", "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"")});
    // Only one level is missing here; the earlier test covers a missing parent.
    session.outputDir += "new/";
    queue.ConvertQueue();
    EXPECT_TRUE(fs::is_directory(session.outputDir));
}

TEST_F(ConversionQueueTest, TickedShutdownReplacesTheFinalMessage) {
    host.choices.device = kDeviceXbox;
    host.shutdownTicked = true;
    WriteProfile("Xbox_Profile.ini", {Step("x", "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"")});
    queue.ConvertQueue();
    // The computer shuts down once and no final message is shown.
    EXPECT_EQ(host.shutdowns, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ConversionQueueTest, AFailedItemKeepsTheComputerOnAndSaysWhy) {
    host.choices.device = kDeviceXbox;
    host.shutdownTicked = true;
    AddItem("second");
    // The first item fails before anything runs; the second still finishes, yet the shutdown is
    // withheld.
    session.items[0].sourcePath = "/nonexistent/missing.avi";
    WriteProfile("Xbox_Profile.ini", {Step("x", "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"")});
    queue.ConvertQueue();
    EXPECT_EQ(session.items[0].status, kStatusFailed);
    EXPECT_EQ(session.items[1].finished, 1);
    EXPECT_EQ(host.shutdowns, 0);
    EXPECT_EQ(host.messages, Labels{std::string("Warning: ") + kSomeFailedNoShutdownMessage});
}

TEST_F(ConversionQueueTest, CustomSettingsDeviceFillsTheSettingsAndStopsAtTheEnd) {
    host.choices.device = kDeviceIpod;
    session.items[0].endSeconds = 2;
    // This profile uses profile0 and Command0 keys with DefaultProfile=0, unlike the C1 layout
    // WriteProfile writes, and its command uses $START and $SIZE.
    WriteToolFile("iPod_Profile.ini",
                  "[Info]\nDefaultProfile=0\n[profile0]\nTitle=Custom\nCommand0=" +
                      Step("ipod", "$START -s $SIZE --status 5 --wait-q "
                                   "--create \"$OUTPUT_DIR$OUTPUT_FILE.mp4\"") +
                      "\n");
    queue.ConvertQueue();
    auto runs = RecordedRuns(Record());
    ASSERT_EQ(runs.size(), 2u) << session.items[0].failureReason;
    // $START became -ss 00:00:00 for a range beginning at 0 and $SIZE became 320x240; the other
    // arguments pass through in order.
    EXPECT_EQ(runs[0], (Labels{"ipod", "--record", Record(), "-ss", "00:00:00", "-s", "320x240",
                               "--status", "5", "--wait-q", "--create", Out("clip.mp4")}));
    EXPECT_EQ(runs[1], Labels{"q"}); // stopped once the range's length was reached
    // An item stopped at its range's end still counts as finished.
    EXPECT_EQ(session.items[0].finished, 1);
}

} // namespace

// Items convert side by side, up to the limit, unless their commands set the converter's
// thread count themselves or write a file of a fixed name in the tool folder; each item's steps run
// in their order, and names that items running at once would share move on as if they had run one
// after the other.
TEST_F(ConversionQueueTest, ItemsConvertSideBySideEachWithItsStepsInOrder) {
    // One case per way to run: plain commands let two items run at once, while -threads or -pass
    // in the movie command limits the queue to one.
    struct Case {
        const char* name;
        std::string movieOptions;
        int mostAtOnce;
    } cases[] = {
        {"side by side", "", 2},
        {"a command sets its threads", "-threads 2", 1},
        {"a two-pass log in the tool folder", "-pass 1", 1},
    };
    host.choices.device = kDevicePsp;
    // Two items titled clip plus third; labels repeat for the two clips, so the checks below use
    // first occurrences and the total count.
    AddItem("clip");
    AddItem("third");
    queue.SetParallelLimit(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(session.outputDir);
        // Both are cleared so each case's folder and record hold only its own runs.
        fs::remove(Record());
        WriteProfile(
            "PSP_Profile.ini",
            {Step("$TITLE-thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
             Step("$TITLE-movie", c.movieOptions + " --status 3 --interval 150 "
                                                   "--create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
        int mostAtOnce = 0;
        // At each redraw, counts the items that have progress but are not finished, and keeps the
        // highest count seen.
        host.onRedraw = [&](int) {
            int running = static_cast<int>(
                std::count_if(session.items.begin(), session.items.end(), [](const SourceItem& i) {
                    return i.currentSeconds > 0 && i.finished == 0;
                }));
            mostAtOnce = std::max(mostAtOnce, running);
        };
        QueueOutcome outcome = queue.ConvertQueue();

        EXPECT_EQ(mostAtOnce, c.mostAtOnce);
        EXPECT_TRUE(outcome.AllDone());
        EXPECT_EQ(outcome.Count(ItemOutcome::Done), 3);
        Labels labels = RunLabels();
        // For each title, the first thumb label comes before the first movie label.
        for (const char* title : {"clip", "third"}) {
            auto thumb = std::find(labels.begin(), labels.end(), std::string(title) + "-thumb");
            auto movie = std::find(labels.begin(), labels.end(), std::string(title) + "-movie");
            EXPECT_LT(thumb, movie) << title;
        }
        // Three items times two steps.
        EXPECT_EQ(labels.size(), 6u);
        // The first item gets the number the items share, as in a run of one at a time.
        for (int number : {12345, 12346, 12347})
            for (const char* extension : {".THM", ".MP4"}) {
                std::string name = "M4V" + std::to_string(number) + extension;
                EXPECT_TRUE(fs::exists(Out(name))) << name;
            }
        EXPECT_EQ(session.items[0].fileNumber, 12345);
        EXPECT_EQ(host.messages.back(), "Information:   Converting Finished  ");
    }
}

// A failed item fails alone: the item beside it finishes, the outcome says which failed and
// why, and a ticked shutdown does not happen.
TEST_F(ConversionQueueTest, AFailingItemBesideAnotherFailsAlone) {
    host.choices.device = kDeviceXbox;
    host.shutdownTicked = true;
    session.items[0].title = session.items[0].outputName = "3"; // the stand-in exits with 3
    AddItem("0");
    // --exit $TITLE makes each item's exit status its title: 3 for item 0 and 0 for the other.
    WriteProfile("Xbox_Profile.ini", {Step("$TITLE", "--status 2 --interval 100 --exit $TITLE "
                                                     "--create \"$OUTPUT_DIR$OUTPUT_FILE.mpg\"")});
    QueueOutcome outcome = queue.ConvertQueue();
    ASSERT_EQ(outcome.items.size(), 2u);
    EXPECT_EQ(outcome.items[0].outcome, ItemOutcome::Failed);
    EXPECT_NE(outcome.items[0].reason.find("exit status 3"), std::string::npos)
        << outcome.items[0].reason;
    EXPECT_EQ(outcome.items[1].outcome, ItemOutcome::Done);
    // The failed item's output is removed; the other item's stays.
    EXPECT_FALSE(fs::exists(Out("3.mpg")));
    EXPECT_TRUE(fs::exists(Out("0.mpg")));
    EXPECT_EQ(host.shutdowns, 0);
    EXPECT_EQ(host.messages, Labels{std::string("Warning: ") + kSomeFailedNoShutdownMessage});
}

// Stop while two items convert: both converters are told to stop, neither leaves a file, the
// item still waiting never starts, and every item is counted.
TEST_F(ConversionQueueTest, StopMidBatchStopsEveryRunningItem) {
    host.choices.device = kDevicePsp;
    AddItem("second");
    AddItem("third");
    // With a limit of 2, two items run and the third waits.
    queue.SetParallelLimit(2);
    WriteProfile("PSP_Profile.ini",
                 {Step("thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
                  Step("movie", "--status 2 --wait-q --create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
    // Stops once the first two items both report at least 1 s, so both are in their movie step.
    host.onRedraw = [&](int) {
        if (session.items[0].currentSeconds >= 1 && session.items[1].currentSeconds >= 1 &&
            !session.cancelRequested)
            queue.StopConversion();
    };
    QueueOutcome outcome = queue.ConvertQueue();

    EXPECT_TRUE(outcome.stopped);
    // All three count as Stopped, the waiting one included, though its status stays Idle.
    EXPECT_EQ(outcome.Count(ItemOutcome::Stopped), 3);
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(session.items[1].status, kStatusCanceled);
    EXPECT_EQ(session.items[2].status, kStatusIdle);
    // Items end in any order, so the list is sorted before comparing.
    std::sort(host.ended.begin(), host.ended.end());
    EXPECT_EQ(host.ended, (std::vector<int>{0, 1, 2})) << "each item is reported";
    EXPECT_TRUE(fs::is_empty(session.outputDir));
    int quits = 0; // noted by each stand-in as it reads it, so anywhere in the record
    for (const auto& run : RecordedRuns(Record()))
        quits += static_cast<int>(std::count(run.begin(), run.end(), "q"));
    // One q for each of the two running movies; the third item never started.
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(host.messages, Labels{"Information:   Converting stopped: 0 of 3 files finished  "});
}
