#include "converter/source_preview.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Notes the calls; Run raises the clip-started event at once, as the control does.
class FakePlayer : public IVideoPlayer {
public:
    SourcePreview* preview = nullptr;
    std::vector<std::string> calls;
    std::map<std::string, double> lengths = {{"/v/a.avi", 60}};
    bool runWorks = true;

    double Duration(const std::string& path) const override {
        auto known = lengths.find(path);
        return known == lengths.end() ? 0 : known->second;
    }
    void Reset() override { calls.push_back("reset"); }
    void SetBitsPerPixel(int bits) override { calls.push_back("bits " + std::to_string(bits)); }
    bool LoadRange(const std::string& path, double begin, double end, bool playback) override {
        calls.push_back("load " + path + " " + Seconds(begin) + ".." + Seconds(end) +
                        (playback ? " play" : " still"));
        return lengths.count(path) != 0;
    }
    bool CompleteRange(const std::string& path, double begin, double end) override {
        calls.push_back("complete " + path + " " + Seconds(begin) + ".." + Seconds(end));
        return true;
    }
    bool Run() override {
        calls.push_back("run");
        if (runWorks)
            preview->OnClipStarted();
        return runWorks;
    }
    void Stop() override { calls.push_back("stop"); }
    void Pause() override { calls.push_back("pause"); }

    static std::string Seconds(double s) { return std::to_string(static_cast<int>(s)); }
};

class SourcePreviewTest : public testing::Test {
protected:
    void SetUp() override { player.preview = &preview; }
    FakePlayer player;
    SourcePreview preview{player};
};

TEST_F(SourcePreviewTest, AStillLoadsTheFileFromThePositionAndPausesOnItsFirstPicture) {
    preview.LoadStill("/v/a.avi", 1.0);
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"stop", "reset", "bits 24", "load /v/a.avi 1..60 still",
                                        "run", "pause"}));
    EXPECT_FALSE(preview.Busy());
    EXPECT_FALSE(preview.Playing());

    player.calls.clear();
    preview.LoadStill("/v/a.avi", 75); // beyond the end: from the start
    EXPECT_EQ(player.calls[3], "load /v/a.avi 0..60 still");
}

TEST_F(SourcePreviewTest, PreviewPlaysTheRangeAndStopPreviewPauses) {
    SourceItem item;
    item.sourcePath = "/v/a.avi";
    item.beginSeconds = 10;
    item.endSeconds = 20;
    preview.Play(item);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"reset", "load /v/a.avi 10..20 play",
                                                      "complete /v/a.avi 10..20", "run"}));
    EXPECT_TRUE(preview.Playing());
    EXPECT_FALSE(preview.Busy());
    preview.Pause();
    EXPECT_EQ(player.calls.back(), "pause");
    EXPECT_FALSE(preview.Playing());
}

TEST_F(SourcePreviewTest, AFailedLoadOrRunLeavesThePreviewReadyForTheNextFile) {
    preview.LoadStill("/v/broken.avi", 1.0);
    EXPECT_FALSE(preview.Busy());
    player.runWorks = false;
    SourceItem item;
    item.sourcePath = "/v/a.avi";
    item.endSeconds = 60;
    preview.Play(item);
    EXPECT_FALSE(preview.Busy());
    EXPECT_FALSE(preview.Playing());
    player.runWorks = true;
    player.calls.clear();
    preview.LoadStill("/v/a.avi", 1.0);
    EXPECT_EQ(player.calls.back(), "pause") << "the next file still shows";
}

TEST_F(SourcePreviewTest, WhileAClipLoadsFurtherLoadsAndPlaysWait) {
    // Run succeeds without raising the event yet: the clip is still starting.
    struct Silent : FakePlayer {
        bool Run() override {
            calls.push_back("run");
            return true;
        }
    } silent;
    SourcePreview starting(silent);
    starting.LoadStill("/v/a.avi", 1.0);
    EXPECT_TRUE(starting.Busy());
    silent.calls.clear();
    starting.LoadStill("/v/a.avi", 5.0);
    SourceItem item;
    item.sourcePath = "/v/a.avi";
    starting.Play(item);
    EXPECT_TRUE(silent.calls.empty());
    starting.OnClipStarted();
    EXPECT_FALSE(starting.Busy());
    EXPECT_EQ(silent.calls, std::vector<std::string>{"pause"});
}

} // namespace
