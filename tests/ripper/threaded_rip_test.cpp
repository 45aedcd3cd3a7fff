// Ripping with threads against ripping on one thread, over the real DVD source and engine:
// the same movie either way, and cancels that leave usable files and no thread behind.
#include "disc/dvd_source.h"
#include "engine/engine_source.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/engine_job.h"
#include "tests/support/media_probe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kLongDisc = DRAVIK_TEST_MEDIA_DIR "/dvd/long-disc/";
constexpr double kLength = 60;
constexpr int kPictures = 1798; // 60 s at 29.97 pictures a second
constexpr double kAacFrame = 1024.0 / 48000.0;

size_t runningThreads() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

struct ThreadedRip : testing::Test {
    CRegistry registry = CRegistry::CurrentUser();
    CDvdSource source;
    CLinkedEngine engine;
    CEngineJob job{engine, registry, PlaceholderPath()};
    RipJob rip;
    RipSettings settings;
    std::string out = UserDataFolder() + "/" +
                      testing::UnitTest::GetInstance()->current_test_info()->name() + "/";

    ThreadedRip() {
        engine::register_source(PlaceholderPath(), &source);
        fs::create_directories(out);
        rip.discPath = kLongDisc;
        rip.end = kLength;
        settings.ChooseAspect(0);
        settings.frameRateIndex = 3;
    }
    ~ThreadedRip() override {
        engine.SetProgressCallback(nullptr, nullptr);
        engine::register_source(PlaceholderPath(), nullptr);
    }

    int ripMovie(const std::string& name, int threads) {
        job.SetThreads(threads);
        return job.RunMovie(rip, settings, out + name);
    }

    // The job's thumbnail vector, run with `threads` threads.
    int ripThumbnail(const std::string& name, int threads) {
        job.RunThumbnail(rip, settings, 0, out + name);
        std::vector<std::string> arguments;
        for (int i = 0; i < job.Arguments().Count(); ++i)
            arguments.push_back(job.Arguments().At(i));
        arguments.insert(arguments.begin() + 1, {"-threads", std::to_string(threads)});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return engine.Run(static_cast<int>(argv.size() - 1), argv.data());
    }
};

// Stops the engine after a number of packets; notes the most threads that ran meanwhile.
struct CancellingPump {
    int packetsLeft;
    size_t mostThreads = 0;

    static void Pump(void* context) {
        auto& pump = *static_cast<CancellingPump*>(context);
        pump.mostThreads = std::max(pump.mostThreads, runningThreads());
        if (--pump.packetsLeft == 0)
            engine_request_stop();
    }
};

// Bytes that differ between two files of the same size; -1 when the sizes differ.
long differingBytes(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    std::vector<char> x{std::istreambuf_iterator<char>(first), {}};
    std::vector<char> y{std::istreambuf_iterator<char>(second), {}};
    if (x.size() != y.size())
        return -1;
    long count = 0;
    for (size_t i = 0; i < x.size(); ++i)
        count += x[i] != y[i];
    return count;
}

double audioLength(const MediaInfo& info) {
    const StreamInfo* audio = info.stream(StreamKind::Audio);
    return audio ? audio->duration : -1;
}

} // namespace

TEST_F(ThreadedRip, WritesTheSameMovieAndThumbnailAsOneThread) {
    ASSERT_EQ(ripMovie("one.MP4", 1), ENGINE_RESULT_DONE);
    ASSERT_EQ(ripMovie("two.MP4", 2), ENGINE_RESULT_DONE);
    // Three threads: both encoders on threads of their own, not only the sound encoder.
    ASSERT_EQ(ripMovie("all.MP4", 3), ENGINE_RESULT_DONE);
    ASSERT_EQ(ripThumbnail("one.THM", 1), ENGINE_RESULT_DONE);
    ASSERT_EQ(ripThumbnail("two.THM", 2), ENGINE_RESULT_DONE);

    MediaInfo one = probeMedia(out + "one.MP4"), two = probeMedia(out + "two.MP4");
    ASSERT_TRUE(one.ok && two.ok) << one.error << two.error;
    ASSERT_TRUE(one.stream(StreamKind::Video) && two.stream(StreamKind::Video));
    EXPECT_EQ(one.stream(StreamKind::Video)->frameCount, kPictures);
    EXPECT_EQ(two.stream(StreamKind::Video)->frameCount, kPictures);
    // Which source picture each movie picture shows: no picture lost, repeated or moved.
    std::vector<int> pattern = readFrameIndices(out + "two.MP4", kPictures);
    EXPECT_EQ(pattern.size(), static_cast<size_t>(kPictures));
    EXPECT_EQ(pattern, readFrameIndices(out + "one.MP4", kPictures));
    EXPECT_NEAR(audioLength(two), audioLength(one), kAacFrame);
    EXPECT_NEAR(audioLength(two), kLength, 2 * kAacFrame);
    // The encoders do the same work on their threads: only the title ("one", "two") differs.
    EXPECT_LE(differingBytes(out + "one.MP4", out + "two.MP4"), 6);
    EXPECT_GE(differingBytes(out + "one.MP4", out + "two.MP4"), 0);
    EXPECT_LE(differingBytes(out + "one.MP4", out + "all.MP4"), 6);
    EXPECT_GE(differingBytes(out + "one.MP4", out + "all.MP4"), 0);
    EXPECT_EQ(readFrameIndices(out + "two.THM", 1), std::vector<int>{0});
    EXPECT_EQ(readFrameIndices(out + "one.THM", 1), std::vector<int>{0});
}

// The cancel reaches the engine from the message pump, as the progress window's Cancel does:
// after a share of the packets (pictures and sound blocks) of the whole title.
TEST_F(ThreadedRip, CancelLeavesAPlayableMovieAndThumbnailAndNoThread) {
    constexpr int kPackets = kPictures + 2813; // 1024-sample sound blocks of 60 s
    size_t threadsBefore = runningThreads();
    for (double fraction : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(fraction);
        CancellingPump pump{static_cast<int>(fraction * kPackets)};
        engine_set_message_pump(CancellingPump::Pump, &pump);
        std::string name = "cancel" + std::to_string(static_cast<int>(fraction * 100));
        // Three threads, so that the sound and picture encoders each have one to stop.
        EXPECT_EQ(ripMovie(name + ".MP4", 3), ENGINE_RESULT_STOPPED);
        engine_set_message_pump(nullptr, nullptr);
        EXPECT_GE(pump.mostThreads, threadsBefore + 2);
        EXPECT_FALSE(source.ReadingAhead());
        EXPECT_EQ(runningThreads(), threadsBefore);

        MediaInfo info = probeMedia(out + name + ".MP4");
        ASSERT_TRUE(info.ok) << info.error;
        ASSERT_TRUE(info.stream(StreamKind::Video));
        int64_t pictures = info.stream(StreamKind::Video)->frameCount;
        EXPECT_NEAR(pictures, fraction * kPictures, 30);
        EXPECT_NEAR(audioLength(info), pictures * 1001.0 / 30000.0, 0.25);
        std::vector<int> last =
            readFrameIndices(out + name + ".MP4", 1, (pictures - 1) * 1001.0 / 30000.0 - 0.001);
        EXPECT_EQ(last, std::vector<int>{static_cast<int>(pictures - 1)});

        EXPECT_EQ(job.RunThumbnail(rip, settings, 0, out + name + ".THM"), ENGINE_RESULT_DONE);
        JpegSize thumbnail = readJpegSize(out + name + ".THM");
        EXPECT_TRUE(thumbnail.ok) << thumbnail.error;
        EXPECT_EQ(thumbnail.width, 160);
    }
}
