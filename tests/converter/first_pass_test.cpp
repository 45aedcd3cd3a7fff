// RealMedia items: the video control writes the range to an intermediate file, which the
// device's pipeline converts with the shipped profiles and which is gone afterwards.
#include "converter/conversion_queue.h"
#include "converter/real_media_first_pass.h"
#include "profiles/device_table.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::StreamKind;

// Runs RealMedia items on the PSP at list position 2, and the queue's first-pass hook calls
// firstPass.Run with the item's index; queue and firstPass are members built after the
// SessionFixture base, so the session they take already exists.
class FirstPassTest : public testing::Test, public SessionFixture {
protected:
    FirstPassTest() {
        UseShippedProfilesAndPrograms(session);
        host.choices.device = kDevicePsp;
        host.choices.listPosition = 2;
        queue.SetFirstPass([this](int index) { firstPass.Run(index); });
    }

    // needsIntermediate = 1 sends the item through the first pass before its pipeline; begin and
    // end set the range that is written.
    SourceItem& AddRealMedia(const std::string& source, double begin, double end) {
        SourceItem& item = AddItem("clip");
        item.sourcePath = source;
        item.beginSeconds = begin;
        item.endSeconds = end;
        item.needsIntermediate = 1;
        return item;
    }
    std::vector<std::string> OutputFiles() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(session.outputDir))
            names.push_back(entry.path().filename().string());
        // The names are sorted, so comparisons do not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    ConversionQueue queue{session};
    RealMediaFirstPass firstPass{session};
};

TEST_F(FirstPassTest, WritesTheRangeThenThePipelineConvertsItAndTheFileGoes) {
    AddRealMedia(testsupport::mediaFile("rv10-ac3.rm"), 0.5, 2.0);
    std::vector<double> percents;
    bool intermediateThereWhenDone = false;
    host.onRedraw = [&](int) {
        const SourceItem& item = session.items[0];
        // Records first-pass percentages as redraws report them, leaving out the 0 from before any
        // progress.
        if (item.status == kStatusFirstPass && item.firstPassPercent > 0)
            percents.push_back(item.firstPassPercent);
        // At the first redraw of the converting step, before any output size, checks that the
        // intermediate file still exists for the pipeline to read.
        if (item.firstPassDone == 1 && item.status == kStatusConverting && item.sizeKB == 0)
            intermediateThereWhenDone = fs::exists(item.intermediatePath);
    };
    queue.ConvertQueue();

    const SourceItem& item = session.items[0];
    EXPECT_EQ(host.statuses, (std::vector<int>{kStatusFirstPass, kStatusConverting}));
    // At least two values are needed for the order check and the below-100 check on the first
    // value to mean anything.
    ASSERT_GE(percents.size(), 2u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents.front(), 100);
    EXPECT_DOUBLE_EQ(percents.back(), 100);
    EXPECT_TRUE(intermediateThereWhenDone);
    // outputDir ends with a separator, so one is appended to the parent folder before comparing.
    EXPECT_EQ(fs::path(item.intermediatePath).parent_path().string() + "/", session.outputDir);
    EXPECT_EQ(fs::path(item.intermediatePath).extension(), ".avi");
    EXPECT_EQ(item.finished, 1);

    // The movie comes from the intermediate file: it starts at the range's first picture
    // although the converter was given no start time.
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"M4V12345.MP4", "M4V12345.THM"}));
    std::string movie = session.outputDir + "M4V12345.MP4";
    testsupport::MediaInfo info = testsupport::probeMedia(movie);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_TRUE(info.stream(StreamKind::Video));
    ASSERT_TRUE(info.stream(StreamKind::Audio));
    // The range runs from 0.5 to 2.0 seconds, which gives 1.5 seconds of video.
    EXPECT_NEAR(info.stream(StreamKind::Video)->duration, 1.5, 0.15);
    // Asks for one frame index, the one of the movie's first picture.
    std::vector<int> frames = testsupport::readFrameIndices(movie, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0], 12, 1); // 0.5 s at 25 pictures a second
}

TEST_F(FirstPassTest, CancelDuringTheFirstPassDeletesTheIntermediateFile) {
    AddRealMedia(testsupport::mediaFile("rv20-real144.rm"), 0, 2.0);
    AddItem("second");
    session.currentItem = -1;
    std::string intermediate;
    host.onRedraw = [&](int index) {
        const SourceItem& item = session.items[index];
        // Stops once, at the first redraw showing progress with the intermediate file on disk;
        // cancelRequested keeps later redraws from calling StopConversion again.
        if (item.status == kStatusFirstPass && item.firstPassPercent > 0 &&
            !session.cancelRequested && fs::exists(item.intermediatePath)) {
            intermediate = item.intermediatePath;
            queue.StopConversion();
        }
    };
    queue.ConvertQueue();

    // Shows that the stop really came during the first pass.
    ASSERT_FALSE(intermediate.empty());
    EXPECT_FALSE(fs::exists(intermediate));
    EXPECT_TRUE(OutputFiles().empty());
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(session.items[0].finished, 0);
    // The second item is never started.
    EXPECT_EQ(session.items[1].status, kStatusIdle);
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "Information:   Converting stopped: 0 of 2 files finished  "});
}

// A file the library cannot read: no intermediate file, so the item fails without running its
// pipeline; files already in the output folder stay as they were.
TEST_F(FirstPassTest, UnreadableRealMediaFileLeavesNothingBehind) {
    std::string noise = Folder("src") + "noise.rm";
    // Plain text under an .rm name, which the first pass cannot read.
    std::ofstream(noise) << "not a movie at all";
    AddRealMedia(noise, 0, 2.0);
    // Selects the Pocket PC at position 0, whose output would be an AVI.
    host.choices.device = kDevicePocketPc;
    host.choices.listPosition = 0;
    // A file already in the output folder; its contents are checked again after the failure.
    std::ofstream(session.outputDir + "_12000.avi") << "someone's file";
    queue.ConvertQueue();

    EXPECT_EQ(session.items[0].finished, 0);
    EXPECT_EQ(session.items[0].status, kStatusFailed);
    EXPECT_EQ(session.items[0].failureReason, "the first pass could not read the source");
    // The item still gets an intermediate path, but no file is left at it.
    ASSERT_FALSE(session.items[0].intermediatePath.empty());
    EXPECT_FALSE(fs::exists(session.items[0].intermediatePath));
    std::ifstream kept(session.outputDir + "_12000.avi");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "someone's file");
}

} // namespace
