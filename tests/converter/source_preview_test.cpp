#include "converter/source_preview.h"
#include "tests/support/fake_preview_devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Notes the calls; Run raises the clip-started event at once, as the control does. A loaded
// range plays by the clock at `fps` pictures a second: PlayStep shows the pictures that are
// due, hands on each one's sound and tells how long until the next.
class FakePlayer : public IVideoPlayer {
public:
    explicit FakePlayer(const FakeClock& clock) : m_clock(clock) {}

    SourcePreview* preview = nullptr;
    std::vector<std::string> calls;
    std::map<std::string, double> lengths = {{"/v/a.avi", 60}};
    bool runWorks = true;
    double fps = 25;
    std::vector<double> shownAt; // the clock at each picture shown while playing

    double Duration(const std::string& path) const override {
        auto known = lengths.find(path);
        return known == lengths.end() ? 0 : known->second;
    }
    void Reset() override {
        calls.push_back("reset");
        m_loaded = false;
    }
    void SetBitsPerPixel(int bits) override { calls.push_back("bits " + std::to_string(bits)); }
    bool LoadRange(const std::string& path, double begin, double end, bool playback) override {
        calls.push_back("load " + path + " " + Seconds(begin) + ".." + Seconds(end) +
                        (playback ? " play" : " still"));
        m_loaded = lengths.count(path) != 0;
        m_begin = begin;
        m_end = end;
        return m_loaded;
    }
    bool CompleteRange(const std::string& path, double begin, double end) override {
        calls.push_back("complete " + path + " " + Seconds(begin) + ".." + Seconds(end));
        return true;
    }
    bool Run() override {
        calls.push_back("run");
        if (!runWorks || !m_loaded)
            return false;
        m_paused = false;
        m_started = false;
        m_shown = 1; // the picture at the beginning
        preview->OnClipStarted();
        return true;
    }
    void Stop() override {
        calls.push_back("stop");
        m_loaded = false;
    }
    void Pause() override {
        calls.push_back("pause");
        m_paused = true;
    }
    int PlayStep() override {
        if (!m_loaded || m_paused)
            return -1;
        if (!m_started) {
            m_started = true;
            m_startedAt = m_clock.now;
        }
        for (;;) {
            const double next = m_shown / fps; // from the beginning
            if (m_begin + next > m_end)
                return -1;
            const double wait = m_startedAt + next - m_clock.now;
            if (wait > 0.0005)
                return static_cast<int>(std::ceil(wait * 1000));
            ++m_shown;
            shownAt.push_back(m_clock.now);
            preview->OnSound(m_sound.data(), static_cast<int>(m_sound.size() / 2));
        }
    }

    static std::string Seconds(double s) { return std::to_string(static_cast<int>(s)); }

private:
    const FakeClock& m_clock;
    bool m_loaded = false;
    bool m_paused = false;
    bool m_started = false;
    double m_begin = 0, m_end = 0, m_startedAt = 0;
    int m_shown = 0;
    std::vector<int16_t> m_sound = std::vector<int16_t>(1920 * 2, 100); // 40 ms
};

// Notes the wake-up asked for and the clock's time it is due at.
struct RecordingWaker : IPreviewWaker {
    explicit RecordingWaker(const FakeClock& clock) : m_clock(clock) {}
    int after = -1; // -1: no wake-up asked
    double due = 0;
    int wakes = 0;
    void WakeAfter(int milliseconds) override {
        after = milliseconds;
        due = m_clock.now + milliseconds / 1000.0;
        ++wakes;
    }
    void CancelWake() override { after = -1; }

private:
    const FakeClock& m_clock;
};

class SourcePreviewTest : public testing::Test {
protected:
    void SetUp() override { player.preview = &preview; }

    // Plays the event loop for `seconds` of clock time: each wake-up asked for comes when it
    // is due. A 0 ms wake-up moves no time; a run of them would be a spin.
    void Run(double seconds) {
        const double until = clock.now + seconds;
        int atOnce = 0;
        while (waker.after >= 0 && waker.due <= until) {
            atOnce = waker.after == 0 ? atOnce + 1 : 0;
            ASSERT_LT(atOnce, 3) << "woken again and again without time passing";
            clock.now = waker.due;
            waker.after = -1;
            preview.Turn();
        }
        clock.now = until;
    }
    static SourceItem Item(double begin, double end) {
        SourceItem item;
        item.sourcePath = "/v/a.avi";
        item.beginSeconds = begin;
        item.endSeconds = end;
        return item;
    }

    FakeClock clock;
    FakePlayer player{clock};
    RecordingWaker waker{clock};
    RecordingSound sound;
    SourcePreview preview{player, waker, sound};
};

TEST_F(SourcePreviewTest, AStillLoadsTheFileFromThePositionAndPausesOnItsFirstPicture) {
    preview.LoadStill("/v/a.avi", 1.0);
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"stop", "reset", "bits 24", "load /v/a.avi 1..60 still",
                                        "run", "pause"}));
    EXPECT_FALSE(preview.Busy());
    EXPECT_FALSE(preview.Playing());
    EXPECT_EQ(waker.after, -1) << "a still asks for no wake-up";

    player.calls.clear();
    preview.LoadStill("/v/a.avi", 75); // beyond the end: from the start
    EXPECT_EQ(player.calls[3], "load /v/a.avi 0..60 still");
    Run(1.0);
    EXPECT_TRUE(player.shownAt.empty());
    EXPECT_EQ(sound.openCalls, 0) << "a still plays no sound";
}

TEST_F(SourcePreviewTest, PreviewPlaysTheRangeAndStopPreviewPauses) {
    preview.Play(Item(10, 20));
    EXPECT_EQ(player.calls, (std::vector<std::string>{"reset", "load /v/a.avi 10..20 play",
                                                      "complete /v/a.avi 10..20", "run"}));
    EXPECT_TRUE(preview.Playing());
    EXPECT_FALSE(preview.Busy());
    preview.Pause();
    EXPECT_EQ(player.calls.back(), "pause");
    EXPECT_FALSE(preview.Playing());
}

// Each picture is shown when its time has come and the preview is woken only for them: no
// picture early or late, and no wake-up between pictures.
TEST_F(SourcePreviewTest, PlayingWakesForEachPictureWhenItIsDueAndQueuesItsSound) {
    preview.Play(Item(10, 11));
    const double start = clock.now;
    Run(3.0);
    ASSERT_EQ(player.shownAt.size(), 25u) << "the pictures after the first, to the range's end";
    for (size_t i = 0; i < player.shownAt.size(); ++i)
        EXPECT_NEAR(player.shownAt[i] - start, (i + 1) * 0.04, 0.0011) << i;
    EXPECT_LE(waker.wakes, 27);
    EXPECT_EQ(sound.openCalls, 1);
    EXPECT_EQ(sound.blocks, std::vector<size_t>(25, 1920 * 2));
}

// After the last picture the device plays out what it holds, then it is closed: an open
// device keeps its thread playing silence.
TEST_F(SourcePreviewTest, TheSoundDeviceClosesOnceTheClipsQueuedSoundHasPlayed) {
    sound.queuedMs = 120;
    preview.Play(Item(10, 11));
    Run(1.01); // the last picture is shown
    ASSERT_EQ(player.shownAt.size(), 25u);
    const double last = player.shownAt.back();
    Run(last + 0.12 + SourcePreview::kSoundTailMs / 1000.0 - clock.now - 0.002);
    EXPECT_TRUE(sound.open) << "still playing out";
    Run(0.004);
    EXPECT_FALSE(sound.open);
    EXPECT_EQ(waker.after, -1) << "nothing more to wake for";
    EXPECT_TRUE(preview.Playing()) << "until Stop preview, as the buttons go";
}

// Whatever ends a playback stops its pictures, drops its wake-up and closes the device.
TEST_F(SourcePreviewTest, PauseResetAndAStillEachEndThePlaybackAndCloseTheDevice) {
    const struct {
        const char* name;
        void (*end)(SourcePreview&);
    } endings[] = {
        {"stop preview", [](SourcePreview& p) { p.Pause(); }},
        {"reset", [](SourcePreview& p) { p.Reset(); }},
        {"a still", [](SourcePreview& p) { p.LoadStill("/v/a.avi", 3); }},
    };
    for (const auto& ending : endings) {
        player.shownAt.clear();
        preview.Play(Item(0, 60));
        Run(0.5);
        ASSERT_TRUE(sound.open) << ending.name;
        const size_t shown = player.shownAt.size();
        ending.end(preview);
        EXPECT_FALSE(sound.open) << ending.name;
        EXPECT_EQ(waker.after, -1) << ending.name;
        EXPECT_FALSE(preview.Playing()) << ending.name;
        Run(1.0);
        EXPECT_EQ(player.shownAt.size(), shown) << ending.name << ": the picture holds";
    }
}

// Without a device the pictures play alone; the device is asked once a playback, not again
// for every picture, and the next playback asks once more.
TEST_F(SourcePreviewTest, ARefusedSoundDeviceIsAskedOnceAPlayback) {
    sound.opens = false;
    preview.Play(Item(0, 60));
    Run(1.0);
    EXPECT_EQ(player.shownAt.size(), 25u) << "the pictures go on";
    EXPECT_EQ(sound.openCalls, 1);
    EXPECT_TRUE(sound.blocks.empty());
    sound.opens = true;
    preview.Play(Item(0, 60));
    Run(0.5);
    EXPECT_EQ(sound.openCalls, 2);
    EXPECT_TRUE(sound.open);
}

TEST_F(SourcePreviewTest, AFailedLoadOrRunLeavesThePreviewReadyForTheNextFile) {
    preview.LoadStill("/v/broken.avi", 1.0);
    EXPECT_FALSE(preview.Busy());
    player.runWorks = false;
    preview.Play(Item(0, 60));
    EXPECT_FALSE(preview.Busy());
    EXPECT_FALSE(preview.Playing());
    EXPECT_EQ(waker.after, -1);
    player.runWorks = true;
    player.calls.clear();
    preview.LoadStill("/v/a.avi", 1.0);
    EXPECT_EQ(player.calls.back(), "pause") << "the next file still shows";
}

TEST_F(SourcePreviewTest, WhileAClipLoadsFurtherLoadsPlaysAndWakeUpsWait) {
    // Run succeeds without raising the event yet: the clip is still starting.
    struct Silent : FakePlayer {
        using FakePlayer::FakePlayer;
        bool Run() override {
            calls.push_back("run");
            return true;
        }
        int PlayStep() override {
            calls.push_back("step");
            return 40;
        }
    } silent{clock};
    SourcePreview starting(silent, waker, sound);
    starting.Play(Item(0, 60));
    EXPECT_TRUE(starting.Busy());
    silent.calls.clear();
    starting.LoadStill("/v/a.avi", 5.0);
    starting.Play(Item(0, 60));
    starting.Turn();
    EXPECT_TRUE(silent.calls.empty());
    starting.OnClipStarted();
    EXPECT_FALSE(starting.Busy());
    EXPECT_EQ(waker.after, 0) << "playing begins once the clip has started";
    starting.Turn();
    EXPECT_EQ(silent.calls, std::vector<std::string>{"step"});
    EXPECT_EQ(waker.after, 40);
}

} // namespace
