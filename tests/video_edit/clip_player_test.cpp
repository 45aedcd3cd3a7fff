// The video control's player side over real clips: the still at a position, and a range
// played at its own pace, by a clock the test moves, with its sound.
#include "converter/video_edit/video_edit.h"
#include "tests/support/fake_preview_devices.h"
#include "tests/support/test_environment.h"
#include "tools/mkmedia/frame_pattern.h"

#include <gtest/gtest.h>

namespace {

// Keeps the frame index drawn on each picture shown, read from its green channel, the clock
// when it was shown, and the sound handed on.
class Recorder : public IVideoPictureSink, public IVideoSoundSink, public IVideoEditEvents {
public:
    // Keeps a reference to the test's clock, so the clock must outlive the recorder; the fixture
    // declares the clock first for this reason.
    explicit Recorder(const FakeClock& clock) : m_clock(clock) {}
    std::vector<int> indices;
    std::vector<double> shownAt;
    int width = 0, height = 0;
    long soundFrames = 0;
    std::vector<double> starts;

    // Builds a single-channel w×h copy from byte 1 of each four-byte pixel, stepping rows by
    // stride so any padding is skipped, and decodes the drawn index from it. Storing w and h lets
    // the tests check the picture was fitted into the box.
    void OnPicture(const uint8_t* pixels, int w, int h, int stride) override {
        width = w;
        height = h;
        std::vector<uint8_t> luma(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                luma[y * w + x] = pixels[y * stride + x * 4 + 1];
        indices.push_back(reader.read(luma.data(), w, w, h));
        shownAt.push_back(m_clock.now);
    }
    // Only the count of sound frames is kept, never the samples; the playing test divides it by
    // 48000 to get seconds.
    void OnSound(const int16_t*, int frames) override { soundFrames += frames; }
    void OnWriteProgress(double, double) override {}
    void OnWriteComplete() override {}
    // The position at which each run of the clip began.
    void OnClipStarted(double position) override { starts.push_back(position); }

private:
    const FakeClock& m_clock;
    framepattern::Reader reader;
};

class ClipPlayerTest : public testing::Test {
protected:
    // Wired before any load: events, a picture box of 346×188, sound, and the fake clock that
    // PlayStep reads.
    void SetUp() override {
        edit.SetListener(&recorder);
        edit.SetPictureSink(&recorder, 346, 188);
        edit.SetSoundSink(&recorder);
        edit.SetClock(clock);
    }
    FakeClock clock;
    Recorder recorder{clock};
    CVideoEdit edit;
};

// Run without playing shows a single still: 1.0 s at 25 pictures a second is picture 25. A 4:3
// picture fitted to the 188-high box is 188 × 4 / 3 ≈ 250.7, so 251 wide, inside the 346 width.
TEST_F(ClipPlayerTest, RunShowsThePictureAtThePositionFittedIntoTheBoxWithoutSound) {
    const std::string clip = testsupport::mediaFile("mpeg4-aac.mp4"); // 25 pictures a second
    ASSERT_TRUE(edit.LoadRange(clip, 1.0, 2.0, false)) << edit.LastError();
    ASSERT_TRUE(edit.Run()) << edit.LastError();
    ASSERT_EQ(recorder.indices.size(), 1u);
    EXPECT_EQ(recorder.indices[0], 25);
    EXPECT_EQ(recorder.height, 188);
    EXPECT_EQ(recorder.width, 251) << "4:3 kept";
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_NEAR(recorder.starts[0], 1.0, 0.01);
    EXPECT_EQ(recorder.soundFrames, 0);
}

TEST_F(ClipPlayerTest, PlayingShowsEveryPictureOfTheRangeAtItsPaceWithItsSound) {
    const std::string clip = testsupport::mediaFile("mpeg4-aac.mp4");
    ASSERT_TRUE(edit.LoadRange(clip, 0.4, 1.4, true));
    ASSERT_TRUE(edit.CompleteRange(clip, 0.4, 1.4));
    ASSERT_TRUE(edit.Run());
    // The event loop: the clock moves to each picture's time as the player asks.
    const double start = clock.now;
    // PlayStep returns the milliseconds until the next picture is due, or a negative number when
    // playing ends. Advancing the fake clock by that amount each time runs the whole range without
    // real waiting.
    for (int delay = edit.PlayStep(); delay >= 0; delay = edit.PlayStep()) {
        ASSERT_GT(delay, 0) << "a picture that is due is shown, not waited for";
        clock.now += delay / 1000.0;
    }
    ASSERT_GE(recorder.indices.size(), 25u);
    // 0.4 s at 25 a second is picture 10. Each following picture must carry the next index and
    // appear 40 ms after the one before it, within 1.1 ms, so no picture is dropped or repeated.
    EXPECT_EQ(recorder.indices.front(), 10);
    for (std::size_t i = 1; i < recorder.indices.size(); ++i) {
        EXPECT_EQ(recorder.indices[i], recorder.indices[i - 1] + 1) << i;
        EXPECT_NEAR(recorder.shownAt[i] - start, i * 0.04, 0.0011) << "picture " << i;
    }
    EXPECT_LE(recorder.indices.back(), 36);
    EXPECT_NEAR(clock.now - start, 1.0, 0.05) << "the range's own pace";
    // One second of the range's sound is expected, at 48000 frames a second, with 0.15 s of slack.
    EXPECT_NEAR(recorder.soundFrames / 48000.0, 1.0, 0.15);
}

TEST_F(ClipPlayerTest, PauseHoldsThePictureAndStopEndsPlaying) {
    const std::string clip = testsupport::mediaFile("mpeg4-aac.mp4");
    ASSERT_TRUE(edit.LoadRange(clip, 0, 2, true));
    ASSERT_TRUE(edit.Run());
    // After Pause, PlayStep returns -1 at once, and no picture is shown beyond the still from Run.
    edit.Pause();
    EXPECT_EQ(edit.PlayStep(), -1);
    EXPECT_EQ(recorder.indices.size(), 1u);
    ASSERT_TRUE(edit.LoadRange(clip, 0, 2, true));
    ASSERT_TRUE(edit.Run());
    // Stop drops the loaded range, so Run fails until LoadRange is called again.
    edit.Stop();
    EXPECT_EQ(edit.PlayStep(), -1);
    EXPECT_FALSE(edit.Run()) << "nothing is loaded after a stop";
}

} // namespace
