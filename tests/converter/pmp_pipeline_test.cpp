// The shipped PMP profiles: the temporary AVI and MP3 from the converter, joined by pmp-mux,
// read back with the library's PMP reader; a Stop in the first step and its clean-up.
#include "converter/conversion_queue.h"
#include "profiles/device_table.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::StreamKind;

// Each test runs on the PMP device at its first profile.
class PmpPipelineTest : public testing::Test, public SessionFixture {
protected:
    PmpPipelineTest() {
        UseShippedProfilesAndPrograms(session);
        host.choices.device = kDevicePmp;
        host.choices.listPosition = 0;
    }
    // outputDir ends with a separator, so names are appended directly.
    std::string Out(const std::string& name) const { return session.outputDir + name; }

    ConversionQueue queue{session};
};

TEST_F(PmpPipelineTest, ConvertsToAPmpMovieAndDeletesItsTemporaries) {
    SourceItem& item = AddItem("clip");
    item.sourcePath = testsupport::mediaFile("mpeg4-mp3.avi");
    item.endSeconds = 2.0;
    queue.ConvertQueue();

    // The converting step is followed by the muxing step that joins the temporaries.
    EXPECT_EQ(host.statuses, (std::vector<int>{kStatusConverting, kStatusMuxingPmp}));
    // The temporaries are named after the output with _temp and the AVI and MP3 extensions, and
    // both are gone after the mux.
    EXPECT_FALSE(fs::exists(Out("clip_temp.avi")));
    EXPECT_FALSE(fs::exists(Out("clip_temp.mp3")));
    testsupport::MediaInfo pmp = testsupport::probeMedia(Out("clip.pmp"));
    ASSERT_TRUE(pmp.ok) << pmp.error;
    EXPECT_EQ(pmp.container, "pmp");
    ASSERT_EQ(pmp.count(StreamKind::Video), 1);
    ASSERT_EQ(pmp.count(StreamKind::Audio), 1);
    const testsupport::StreamInfo* video = pmp.stream(StreamKind::Video);
    EXPECT_EQ(video->codec, "mpeg4");
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    EXPECT_NEAR(video->frameRate, 25, 0.01);
    // 2.0 seconds at 25 pictures a second gives 50 frames.
    EXPECT_EQ(video->frameCount, 50);
    const testsupport::StreamInfo* audio = pmp.stream(StreamKind::Audio);
    EXPECT_EQ(audio->codec, "mp3");
    EXPECT_EQ(audio->sampleRate, 44100);
    EXPECT_EQ(audio->channels, 2);
    // The first six frames read back in order, with none dropped or repeated.
    EXPECT_EQ(testsupport::readFrameIndices(Out("clip.pmp"), 6),
              (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The user's files named like the item's output and temporaries move the item to "clip_2"
// and stay untouched; the Stop deletes only the temporaries the item made.
TEST_F(PmpPipelineTest, StopDuringTheFirstStepDeletesExactlyThePmpTemporaries) {
    SourceItem& item = AddItem("clip");
    item.sourcePath = testsupport::mediaFile("dvd-ntsc.mpg");
    item.endSeconds = 10.0;
    // clip.pmp and clip_temp.mp3 clash with names the item would use, so its output becomes
    // clip_2; the other names are near misses that must also survive the Stop.
    const std::vector<std::string> others = {"clip.pmp", "clip_temp.3gp", "other_temp.avi",
                                             "other_temp.mp3", "clip_temp.mp3"};
    for (const std::string& name : others)
        std::ofstream(Out(name)) << "x";
    host.onRedraw = [&](int) {
        // Stops once, at the first redraw after the converter reports progress.
        if (session.items[0].currentSeconds > 0 && !session.cancelRequested)
            queue.StopConversion();
    };
    queue.ConvertQueue();

    EXPECT_TRUE(session.cancelRequested);
    EXPECT_EQ(session.items[0].outputName, "clip_2");
    // Only clip_2's temporaries are deleted.
    EXPECT_FALSE(fs::exists(Out("clip_2_temp.avi")));
    EXPECT_FALSE(fs::exists(Out("clip_2_temp.mp3")));
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(Out(name))) << name;
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_EQ(session.items[0].finished, 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "Information:   Converting stopped: 0 of 1 files finished  "});
}

} // namespace
