/*
 * Tests CPreviewPlayer against the fake source, view and sound of PreviewRig. Run moves the fake
 * clock to each wake-up the player asked for and calls Turn, so every timing is exact and
 * repeatable. The tests cover pacing at the disc's own rate, pause and resume, seeks clamped to
 * the range playing, failed starts, the end of a title or range, restarts, and how much sound is
 * queued. They also cover playing with no sound device and catching up after a late turn.
 */
#include "tests/ripper/fake_preview_parts.h"

#include <gtest/gtest.h>

using State = CPreviewPlayer::State;

// The parameter is the fake disc's pictures per second.
class PreviewPacing : public testing::TestWithParam<double> {};

// Each picture shows when its own time has come, from the disc's rate whatever the settings
// say, and the player sleeps between pictures instead of asking to be woken at once.
TEST_P(PreviewPacing, PicturesComeAtTheirOwnTimes) {
    PreviewRig rig;
    rig.source.fps = GetParam();
    PreviewRequest request = TitleRequest(0, 30);
    // The settings ask for 30 a second. The expectations below use only the source's rate.
    request.title.frameRateIndex = 4; // 30 frames/s in the settings
    ASSERT_TRUE(rig.player.Play(&request));
    const double started = rig.clock.now;
    rig.Run(2.0);

    ASSERT_FALSE(rig.view.shown.empty());
    // Two seconds of pictures: ceil(2 x 25) = 50 at 25 a second, and ceil(59.94) = 60 at 29.97.
    const int expected = static_cast<int>(std::ceil(2.0 * rig.source.fps));
    EXPECT_NEAR(static_cast<int>(rig.view.shown.size()), expected, 1);
    // Wake-ups are asked for in whole milliseconds, so each picture may come up to about a
    // millisecond off its exact time i / fps.
    for (size_t i = 0; i < rig.view.shown.size(); ++i)
        EXPECT_NEAR(rig.view.shown[i].at - started, i / rig.source.fps, 0.0011) << i;
    // One wake-up per picture (plus the first), none wasted.
    EXPECT_LE(rig.view.wakes, static_cast<int>(rig.view.shown.size()) + 1);
    // Decoding keeps one picture ahead, never more.
    EXPECT_EQ(rig.source.decoded, static_cast<int>(rig.view.shown.size()) + 1);
    // The track bar shows the whole second of the last picture shown: 50 pictures at 25 a second
    // end at 49 / 25 = 1.96 s, giving 1.
    EXPECT_EQ(rig.view.track,
              static_cast<int>(std::floor((rig.view.shown.size() - 1) / rig.source.fps)));
}

INSTANTIATE_TEST_SUITE_P(DiscRates, PreviewPacing, testing::Values(25.0, 30000.0 / 1001));

TEST(PreviewPlayer, PausedPreviewAsksForNothingAndResumesWhereItWas) {
    PreviewRig rig;
    PreviewRequest request = TitleRequest(0, 30);
    rig.player.Play(&request);
    rig.Run(1.0);
    rig.player.Pause();
    EXPECT_EQ(rig.player.GetState(), State::Paused);
    // The pause button is hidden again, so the view shows Play.
    EXPECT_FALSE(rig.view.pauseButton);
    // A paused player asks for no wake-up at all, so Run below moves only the clock.
    EXPECT_EQ(rig.view.wakeAfter, -1);
    EXPECT_TRUE(rig.sound.paused);

    const int decoded = rig.source.decoded;
    const size_t shown = rig.view.shown.size();
    rig.Run(5.0);
    rig.player.Turn(); // a stray wake-up changes nothing either
    EXPECT_EQ(rig.source.decoded, decoded);
    EXPECT_EQ(rig.view.shown.size(), shown);

    // Play goes on with the next picture at the old pace: no burst of late pictures.
    ASSERT_TRUE(rig.player.Play(nullptr));
    EXPECT_TRUE(rig.view.pauseButton);
    EXPECT_FALSE(rig.sound.paused);
    rig.Run(1.0);
    // About 25 pictures before the pause and 25 after, so roughly twice as many as were shown at
    // the pause.
    EXPECT_NEAR(static_cast<double>(rig.view.shown.size()), 2 * shown, 1);
}

// The range playing, the second the track bar is moved to, the second the source must be told to
// skip to, and the state expected after.
struct SeekCase {
    const char* name;
    double start, end; // the range playing
    int seekTo;
    int expectedSkip;
    State after;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SeekCase& c, std::ostream* out) {
    *out << c.name;
}

class PreviewSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(PreviewSeek, IsClampedToTheRangePlaying) {
    const SeekCase& c = GetParam();
    PreviewRig rig;
    PreviewRequest request = TitleRequest(c.start, c.end);
    rig.player.Play(&request);
    rig.Run(0.5);
    rig.player.Seek(c.seekTo);
    // skips_ holds every skip in order, and the seek is the last.
    EXPECT_EQ(rig.source.skips_.back(), c.expectedSkip);
    EXPECT_EQ(rig.player.GetState(), c.after);
    if (c.after == State::Playing) {
        // 0.2 s into play from the skip point, the track bar still shows that second, e.g. 11 in
        // the first case.
        rig.Run(0.2);
        EXPECT_EQ(rig.view.track, c.expectedSkip);
    } else {
        // A seek that ends the range leaves the view idle with Play showing.
        EXPECT_TRUE(rig.view.idle);
        EXPECT_FALSE(rig.view.pauseButton);
    }
}

// The names become the test names, through the lambda that reads them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewSeek,
    testing::Values(SeekCase{"BeforeRangePlaysFromStartPlusOne", 10, 20, 3, 11, State::Playing},
                    SeekCase{"InsideRange", 10, 20, 15, 15, State::Playing},
                    // The row selected since may be longer; the range playing still holds.
                    SeekCase{"PastRangeEndsIt", 10, 20, 45, 20, State::Stopped},
                    SeekCase{"ToTheTrackBarsEndStops", 0, 60, 60, 60, State::Stopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewPlayer, SeekWhilePausedPlaysAgain) {
    PreviewRig rig;
    PreviewRequest request = TitleRequest(0, 30);
    rig.player.Play(&request);
    rig.Run(0.5);
    rig.player.Pause();
    rig.player.Seek(12);
    EXPECT_EQ(rig.player.GetState(), State::Playing);
    EXPECT_TRUE(rig.view.pauseButton);
    EXPECT_FALSE(rig.sound.paused);
    // The sound queued before the seek is cleared at least once.
    EXPECT_GE(rig.sound.clears, 1); // the old position's sound is not played
    rig.Run(0.5);
    EXPECT_EQ(rig.view.track, 12);
    // 0.5 s before the pause shows 13 pictures at 25 a second (0 to 0.48 s), and 0.5 s after the
    // seek shows 13 more.
    EXPECT_NEAR(static_cast<double>(rig.view.shown.size()), 13 + 13, 1);
}

TEST(PreviewPlayer, FailedStartShowsPlayAndStaysStopped) {
    // The first pass fails in Run, the second in Skip after Run worked. Only the second has a
    // source to disconnect.
    for (bool runFails : {true, false}) {
        PreviewRig rig;
        rig.source.runs = !runFails;
        rig.source.skips = runFails;
        PreviewRequest request = TitleRequest(0, 30);
        EXPECT_FALSE(rig.player.Play(&request));
        EXPECT_EQ(rig.player.GetState(), State::Stopped);
        EXPECT_FALSE(rig.view.pauseButton);
        EXPECT_TRUE(rig.view.idle);
        EXPECT_EQ(rig.view.wakeAfter, -1);
        EXPECT_EQ(rig.source.disconnects, runFails ? 0 : 1);
        // Play works once the disc answers again.
        rig.source.runs = rig.source.skips = true;
        EXPECT_TRUE(rig.player.Play(&request));
    }
}

TEST(PreviewPlayer, EndOfTitleOrRangeStops) {
    // With a 2 s title, a 5 s range stops at the title's end after about 50 pictures, and a 1.5 s
    // range stops at its own end after about 37.
    for (double end : {5.0, 1.5}) {
        PreviewRig rig;
        rig.source.length = 2; // the title ends before a 5 s range would
        PreviewRequest request = TitleRequest(0, end, 2);
        rig.player.Play(&request);
        rig.Run(3.0);
        EXPECT_EQ(rig.player.GetState(), State::Stopped) << end;
        EXPECT_EQ(rig.source.disconnects, 1);
        EXPECT_TRUE(rig.view.idle);
        EXPECT_FALSE(rig.view.pauseButton);
        EXPECT_EQ(rig.view.wakeAfter, -1);
        EXPECT_NEAR(static_cast<double>(rig.view.shown.size()), std::min(end, 2.0) * 25, 1);
    }
}

TEST(PreviewPlayer, StopThenPlayStartsOneFreshPreview) {
    PreviewRig rig;
    PreviewRequest request = TitleRequest(0, 30);
    rig.player.Play(&request);
    rig.Run(1.0);
    rig.player.Stop();
    // Stop puts the track bar back at 0 and closes the sound.
    EXPECT_EQ(rig.view.track, 0);
    EXPECT_FALSE(rig.sound.open);
    ASSERT_TRUE(rig.player.Play(&request));
    ASSERT_TRUE(rig.player.Play(&request)); // a second press while playing starts nothing
    // One Run for the first Play and one after Stop. The second press added none.
    EXPECT_EQ(rig.source.runCount, 2);
    EXPECT_EQ(rig.source.disconnects, 1);
    const size_t before = rig.view.shown.size();
    rig.Run(1.0);
    EXPECT_NEAR(static_cast<double>(rig.view.shown.size() - before), 25, 1);
    // The source's index is raised in Next before Draw, so the first picture after a skip carries
    // 1.
    EXPECT_EQ(rig.view.shown[before].pattern, 1); // from the range's start again
}

TEST(PreviewPlayer, SoundIsQueuedWholeAndDroppedWhenFarAhead) {
    PreviewRig rig;
    PreviewRequest request = TitleRequest(0, 30);
    rig.player.Play(&request);
    rig.Run(0.2);
    ASSERT_FALSE(rig.sound.blocks.empty());
    for (size_t block : rig.sound.blocks)
        EXPECT_EQ(block, 1920u * 2); // one picture's sound at 48 kHz, 25 pictures a second
    const size_t queued = rig.sound.blocks.size();
    // With more than the limit already queued, the player must queue no more sound.
    rig.sound.queuedMs = CPreviewPlayer::kMaxQueuedSoundMs + 20;
    rig.Run(0.2);
    EXPECT_EQ(rig.sound.blocks.size(), queued);
    rig.sound.queuedMs = 40;
    rig.Run(0.2);
    // Once the queue drains to 40 ms, sound blocks are queued again.
    EXPECT_GT(rig.sound.blocks.size(), queued);
}

TEST(PreviewPlayer, PlaysPicturesWithoutASoundDevice) {
    PreviewRig rig;
    // The sound device fails to open. Pictures must still come at their normal pace.
    rig.sound.opens = false;
    PreviewRequest request = TitleRequest(0, 30);
    ASSERT_TRUE(rig.player.Play(&request));
    rig.Run(1.0);
    EXPECT_NEAR(static_cast<double>(rig.view.shown.size()), 25, 1);
    EXPECT_TRUE(rig.sound.blocks.empty());
}

TEST(PreviewPlayer, LatePicturesDoNotRush) {
    PreviewRig rig;
    PreviewRequest request = TitleRequest(0, 30);
    rig.player.Play(&request);
    rig.Run(0.5);
    // The clock jumps two seconds between turns, as if the event loop had stalled.
    rig.clock.now += 2.0; // the window was busy elsewhere
    rig.player.Turn();
    const size_t after = rig.view.shown.size();
    rig.Run(1.0);
    // After the late turn, one second still gives about 25 pictures, not the 50 or more that a
    // catch-up burst would show.
    EXPECT_NEAR(static_cast<double>(rig.view.shown.size() - after), 25, 1);
}
