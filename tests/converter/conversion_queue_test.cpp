#include "converter/conversion_queue.h"
#include "profiles/device_table.h"
#include "tests/runner/fake_host.h"
#include "tests/runner/stand_in.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Labels = std::vector<std::string>;

class ConversionQueueTest : public testing::Test, public SessionFixture {
protected:
    ConversionQueueTest() {
        AddItem("clip");
        host.choices.listPosition = 0;
    }

    std::string Record() const {
        return session.toolDir + testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::string Out(const std::string& name) const { return session.outputDir + name; }

    // A stand-in command whose first argument names the step.
    std::string Step(const std::string& label, const std::string& options = "") const {
        return "\"" + StandIn() + "\" " + label + " --record \"" + Record() + "\" " + options;
    }
    void WriteProfile(const std::string& file, const std::vector<std::string>& commands) {
        std::string text = "[Info]\nDescription=test\nDefaultProfile=1\n[P1]\nTitle=T\n";
        for (std::size_t i = 0; i < commands.size(); ++i)
            text += "C" + std::to_string(i + 1) + "=" + commands[i] + "\n";
        WriteToolFile(file, text);
    }
    Labels RunLabels() const {
        Labels labels;
        for (const auto& run : RecordedRuns(Record()))
            labels.push_back(run.empty() ? "" : run[0]);
        return labels;
    }
    void Touch(const std::string& name) { std::ofstream(Out(name)) << "x"; }

    ConversionQueue queue{session};
};

TEST_F(ConversionQueueTest, PspRunsTheThumbnailHiddenThenTheMovie) {
    host.choices.device = kDevicePsp;
    WriteProfile("PSP_Profile.ini",
                 {Step("thumb", "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\""),
                  Step("movie", "--status 3 --create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"")});
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"thumb", "movie"}));
    EXPECT_TRUE(fs::exists(Out("M4V12345.THM")));
    EXPECT_TRUE(fs::exists(Out("M4V12345.MP4")));
    EXPECT_EQ(host.statuses, (std::vector<int>{kStatusConverting}));
    EXPECT_EQ(session.items[0].finished, 1);
    EXPECT_DOUBLE_EQ(session.items[0].currentSeconds, 3.0);
    EXPECT_EQ(host.convertingChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.messages, Labels{"Information:   Converting Finished  "});
    EXPECT_FALSE(session.converting);
}

TEST_F(ConversionQueueTest, ThreeGp2RunsEveryStepAndDeletesItsTemporaries) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gp2Aac;
    WriteProfile("3GP2_AAC_Profile.ini",
                 {Step("convert", "--status 2 --create \"$OUTPUT_DIR$OUTPUT_FILE_temp.3gp\""),
                  Step("export", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp_2.3g2\""), Step("three"),
                  Step("change", "--create \"$OUTPUT_DIR$OUTPUT_FILE.3g2\""), Step("five")});
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"convert", "export", "three", "change", "five"}));
    EXPECT_EQ(host.statuses,
              (std::vector<int>{kStatusConverting, kStatusExporting, kStatusChanging}));
    EXPECT_FALSE(fs::exists(Out("clip_temp.3gp")));
    EXPECT_FALSE(fs::exists(Out("clip_temp_2.3g2")));
    EXPECT_TRUE(fs::exists(Out("clip.3g2")));
    EXPECT_EQ(session.items[0].finished, 1);
}

TEST_F(ConversionQueueTest, StopWhileExportingDeletesExactlyWhatTheCleanUpTableNames) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gpAac;
    host.shutdownTicked = true;
    AddItem("second");
    session.currentItem = -1;
    WriteProfile("3GP_AAC_Profile.ini",
                 {Step("convert", "--create \"$OUTPUT_DIR$OUTPUT_FILE_temp.3gp\""),
                  Step("export", "--create \"$OUTPUT_DIR$OUTPUT_FILE.3gp\" --sleep 20000"),
                  Step("three")});
    for (const char* name : {"clip_temp_2.3g2", "clip.3g2", "other.3gp", "clip.mp4"})
        Touch(name);
    host.onPump = [&] {
        if (session.items[0].status == kStatusExporting && !session.cancelRequested &&
            fs::exists(Out("clip.3gp")))
            queue.StopConversion();
    };
    queue.ConvertQueue();

    EXPECT_EQ(RunLabels(), (Labels{"convert", "export"}));
    EXPECT_FALSE(fs::exists(Out("clip_temp.3gp")));
    EXPECT_FALSE(fs::exists(Out("clip.3gp")));
    for (const char* name : {"clip_temp_2.3g2", "clip.3g2", "other.3gp", "clip.mp4"})
        EXPECT_TRUE(fs::exists(Out(name))) << name;
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(session.items[0].finished, 0);
    EXPECT_EQ(session.items[1].status, kStatusIdle); // the queue stopped
    EXPECT_EQ(host.shutdowns, 0);
    EXPECT_EQ(host.messages, Labels{"Information:   Converting Finished  "});
}

TEST_F(ConversionQueueTest, StopDuringTheMovieSendsQuitAndMarksTheItemCanceled) {
    host.choices.device = kDevicePsp;
    WriteProfile("PSP_Profile.ini", {Step("thumb"), Step("movie", "--status 2 --wait-q")});
    host.onRedraw = [&](int) {
        if (session.items[0].currentSeconds > 0 && !session.cancelRequested)
            queue.StopConversion();
    };
    queue.ConvertQueue();
    auto runs = RecordedRuns(Record());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2], Labels{"q"});
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ConversionQueueTest, MissingProgramIsLoggedAndThePipelineGoesOn) {
    host.choices.device = kDevice3gp;
    host.choices.type3gp = kType3gpAac;
    WriteProfile("3GP_AAC_Profile.ini",
                 {"no-such-converter -i \"$INPUT_FILE\"", Step("export"), Step("three")});
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"export", "three"}));
    std::string log = ReadToolFile("log.txt");
    EXPECT_EQ(log, "ERROR:   API         =   CreateProcess.\n"
                   "       error   code   =   2.\n"
                   "       message         =   No such file or directory.\n");
    EXPECT_EQ(session.items[0].finished, 1);
}

TEST_F(ConversionQueueTest, FileWithoutSectionsRunsNothingAndTheItemFinishes) {
    host.choices.device = kDeviceXbox;
    WriteToolFile("Xbox_Profile.ini", "");
    queue.ConvertQueue();
    EXPECT_TRUE(RunLabels().empty());
    EXPECT_EQ(session.items[0].finished, 1);
    EXPECT_EQ(session.items[0].status, kStatusIdle);
}

TEST_F(ConversionQueueTest, OnlyTickedItemsAreConverted) {
    host.choices.device = kDevicePocketPc;
    WriteProfile("PPC_Profile.ini", {Step("$TITLE")});
    AddItem("second").checked = false;
    AddItem("third");
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), (Labels{"clip", "third"}));
    EXPECT_EQ(session.items[1].finished, 0);
}

TEST_F(ConversionQueueTest, SourceInTheOutputFolderIsNotWrittenOver) {
    host.choices.device = kDeviceXbox;
    WriteProfile("Xbox_Profile.ini", {Step("$TITLE")});
    Touch("clip.mpg");
    session.items[0].sourcePath = Out("clip.mpg");
    AddItem("other");
    queue.ConvertQueue();
    EXPECT_EQ(RunLabels(), Labels{"other"});
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(session.items[1].finished, 1);
}

TEST_F(ConversionQueueTest, StartNeedsATickedItemAndAnOutputFolder) {
    session.items[0].checked = false;
    queue.ConvertQueue();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.convertingChanges.empty());

    session.items[0].checked = true;
    session.outputDir.clear();
    queue.ConvertQueue();
    EXPECT_EQ(host.messages, Labels{"Error: Please set the output directory firstly"});
    EXPECT_TRUE(host.convertingChanges.empty());
}

TEST_F(ConversionQueueTest, MissingOutputFolderIsCreated) {
    host.choices.device = kDeviceXbox;
    WriteProfile("Xbox_Profile.ini", {Step("x")});
    session.outputDir += "new/";
    queue.ConvertQueue();
    EXPECT_TRUE(fs::is_directory(session.outputDir));
}

TEST_F(ConversionQueueTest, TickedShutdownReplacesTheFinalMessage) {
    host.choices.device = kDeviceXbox;
    host.shutdownTicked = true;
    WriteProfile("Xbox_Profile.ini", {Step("x")});
    queue.ConvertQueue();
    EXPECT_EQ(host.shutdowns, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ConversionQueueTest, CustomSettingsDeviceFillsTheSettingsAndStopsAtTheEnd) {
    host.choices.device = kDeviceIpod;
    session.items[0].endSeconds = 2;
    WriteToolFile("iPod_Profile.ini",
                  "[Info]\nDefaultProfile=0\n[profile0]\nTitle=Custom\nCommand0=" +
                      Step("ipod", "$START -s $SIZE --status 5 --wait-q") + "\n");
    queue.ConvertQueue();
    auto runs = RecordedRuns(Record());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (Labels{"ipod", "--record", Record(), "-ss", "00:00:00", "-s", "320x240",
                               "--status", "5", "--wait-q"}));
    EXPECT_EQ(runs[1], Labels{"q"}); // stopped once the range's length was reached
    EXPECT_EQ(session.items[0].finished, 1);
}

} // namespace
