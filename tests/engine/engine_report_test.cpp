// Reporting and stopping: the callback's cadence, verbosity, stop requests, the message
// pump, the console front end, and inputs served by a registered source.
#include "engine/engine.h"
#include "engine/engine_source.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

using enginetest::CapturedMessages;
using enginetest::clip;
using enginetest::output;
using enginetest::run_engine;
using namespace testsupport;

namespace {

using Clock = std::chrono::steady_clock;

// Collects every progress callback: when it came, a copy of its record, and whether the first call
// should ask the engine to stop. The start time is taken when the fixture holding this is built.
struct Calls {
    std::vector<double> seconds; // since the run started
    std::vector<EngineProgress> records;
    Clock::time_point start = Clock::now();
    bool stop_on_first = false;
};

// Registered with a Calls pointer as context. The record is copied so the test can read all of
// them after the run.
void record_call(const EngineProgress* progress, void* context) {
    auto* calls = static_cast<Calls*>(context);
    calls->seconds.push_back(std::chrono::duration<double>(Clock::now() - calls->start).count());
    calls->records.push_back(*progress);
    // Stopping from inside the first callback lets a test check that a stop requested mid-run
    // still gives a final report and a whole file.
    if (calls->stop_on_first && calls->records.size() == 1)
        engine_request_stop();
}

class Reporting : public ::testing::Test {
protected:
    // The callback and pump are engine-wide settings, so each test clears them. Otherwise a later
    // run would call into a Calls or counter that no longer exists.
    void TearDown() override {
        engine_set_progress_callback(nullptr, nullptr);
        engine_set_message_pump(nullptr, nullptr);
    }
    // The whole 10-second DVD-like clip to a PSP movie: about a second of work.
    int convert(const std::vector<std::string>& extra, const std::string& out) {
        // Extra options come first, followed by the input, the PSP format, the 320x240 size,
        // stereo 48 kHz audio and the output.
        std::vector<std::string> args = extra;
        for (const char* arg : {"-i", ""})
            args.push_back(arg);
        args.back() = clip("dvd-ntsc.mpg");
        for (const char* arg : {"-f", "psp", "-s", "320x240", "-ac", "2", "-ar", "48000"})
            args.push_back(arg);
        args.push_back(out);
        return run_engine(args);
    }
    // The cadence tests need a run of well over a second, however fast the machine: a pump
    // that waits 2 ms after each of the clip's ~700 packets gives that.
    static void slow_down() {
        engine_set_message_pump(
            [](void*) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, nullptr);
    }
    Calls calls;
    CapturedMessages captured;
};

TEST_F(Reporting, CallbackComesEveryHalfSecondAfterTheFirstOpportunityAndOnceAtTheEnd) {
    slow_down();
    engine_set_progress_callback(record_call, &calls);
    ASSERT_EQ(convert({}, output("cadence.mp4")), ENGINE_RESULT_DONE);
    ASSERT_GE(calls.seconds.size(), 2u);
    EXPECT_GE(calls.seconds[0], 0.45); // the first opportunity only started the timer
    // The last gap is skipped because the final call comes at the end of the run, however soon
    // after the previous one.
    for (size_t i = 1; i + 1 < calls.seconds.size(); i++)
        EXPECT_GE(calls.seconds[i] - calls.seconds[i - 1], 0.45);
    // The reported size must never shrink from one report to the next.
    for (size_t i = 1; i < calls.records.size(); i++)
        EXPECT_GE(calls.records[i].size_kb, calls.records[i - 1].size_kb);
    const EngineProgress& last = calls.records.back();
    // Ten seconds of NTSC video is about 300 frames, with two allowed either way.
    EXPECT_NEAR(last.frame_number, 300, 2);
    EXPECT_NEAR(last.time_seconds, 10.0, 0.2);
    EXPECT_EQ(std::string(last.line).rfind("frame=", 0), 0u) << last.line;
    EXPECT_NE(std::string(last.line).find("size="), std::string::npos);
    EXPECT_NE(std::string(last.line).find(" time="), std::string::npos);
    // The final size equals the finished file's size in whole kilobytes, so the last report comes
    // after the output is fully written.
    EXPECT_EQ(last.size_kb,
              static_cast<int64_t>(std::filesystem::file_size(output("cadence.mp4")) / 1024));
}

// -v 0 keeps only the end-of-run report. -v -1 drops that report and the stream mapping too, yet
// the benchmark line is still printed.
TEST_F(Reporting, VerbosityZeroReportsOnceAndMinusOneNever) {
    engine_set_progress_callback(record_call, &calls);
    ASSERT_EQ(convert({"-v", "0"}, output("quiet.mp4")), ENGINE_RESULT_DONE);
    EXPECT_EQ(calls.records.size(), 1u);
    calls.records.clear();
    // Both the records and the captured text are cleared so the second run is judged on its own.
    captured.clear();
    ASSERT_EQ(convert({"-v", "-1"}, output("silent.mp4")), ENGINE_RESULT_DONE);
    EXPECT_TRUE(calls.records.empty());
    EXPECT_NE(captured.errors().find("bench: utime="), std::string::npos);
    EXPECT_EQ(captured.errors().find("Stream mapping:"), std::string::npos);
}

TEST_F(Reporting, StopFromTheCallbackEndsWithAWholeFile) {
    slow_down();
    calls.stop_on_first = true;
    engine_set_progress_callback(record_call, &calls);
    std::string out = output("stopped.mp4");
    ASSERT_EQ(convert({}, out), ENGINE_RESULT_STOPPED);
    // Exactly two calls are expected: the first, which asked to stop, and the final report made as
    // the run winds down.
    EXPECT_EQ(calls.records.size(), 2u);
    // A stop request is reported with the same line as a terminating signal.
    EXPECT_NE(captured.errors().find("Received signal 1: terminating.\n"), std::string::npos);
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    EXPECT_GT(video->frameCount, 0);
    EXPECT_LT(video->frameCount, 300);
    // The stopped output still probes with fewer frames than the clip, its first two frames read
    // back, and the second has index 1.
    std::vector<int> indices = readFrameIndices(out, 2);
    ASSERT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices[1], 1);
}

TEST_F(Reporting, AStopRequestedBeforeTheRunIsForgotten) {
    // A pending request is cleared when a run starts, so this three-frame run finishes normally.
    engine_request_stop();
    EXPECT_EQ(run_engine({"-i", clip("no-audio.mpg"), "-vframes", "3", output("late.avi")}),
              ENGINE_RESULT_DONE);
}

// Counts pump calls in the int behind context and asks the engine to stop on the tenth call.
void stop_after_ten_packets(void* context) {
    if (++*static_cast<int*>(context) == 10)
        engine_request_stop();
}

TEST_F(Reporting, PumpRunsAfterEveryPacketAndMayStop) {
    int packets = 0;
    engine_set_message_pump(stop_after_ten_packets, &packets);
    EXPECT_EQ(convert({}, output("pumped.mp4")), ENGINE_RESULT_STOPPED);
    // The count stays at 10, so the pump is not called again after the stop was requested.
    EXPECT_EQ(packets, 10);
}

// Serves a file through the registered-source hook, as the DVD source does.
class FileSource : public engine::EngineSource {
public:
    explicit FileSource(std::string path) : path_(std::move(path)) {}
    // Opens the real file and reads its stream info. For each inner stream it then declares a
    // stream in the engine's context with the same codec parameters, time base, frame rates and
    // start time. opened counts opens that reach the end.
    int open(AVFormatContext* context) override {
        int result = avformat_open_input(&inner_, path_.c_str(), nullptr, nullptr);
        if (result < 0 || (result = avformat_find_stream_info(inner_, nullptr)) < 0)
            return result;
        for (unsigned i = 0; i < inner_->nb_streams; i++) {
            AVStream* from = inner_->streams[i];
            AVStream* to = avformat_new_stream(context, nullptr);
            avcodec_parameters_copy(to->codecpar, from->codecpar);
            to->time_base = from->time_base;
            to->r_frame_rate = from->r_frame_rate;
            to->avg_frame_rate = from->avg_frame_rate;
            to->start_time = from->start_time;
        }
        context->start_time = inner_->start_time;
        opened++;
        return 0;
    }
    // Packets come straight from the inner file. Its stream indices match the order in which the
    // streams were declared.
    int read_packet(AVPacket* packet) override { return av_read_frame(inner_, packet); }
    void close() override { avformat_close_input(&inner_); }
    int opened = 0;

private:
    std::string path_;
    AVFormatContext* inner_ = nullptr;
};

TEST_F(Reporting, RegisteredSourceServesItsPath) {
    FileSource source(clip("audio-late.mpg"));
    std::string placeholder = output("video.avs");
    // An empty file stands at the registered name. The engine reads through the source instead, as
    // the output's length and frames show.
    std::ofstream(placeholder).close();
    engine::register_source(placeholder, &source);
    std::string out = output("from-source.mp4");
    int result = run_engine({"-i", placeholder, "-f", "psp", "-s", "320x240", "-ac", "2", "-ar",
                             "48000", "-t", "2", out});
    // Unregistered before the asserts, so a failed assert cannot leave the engine holding a
    // pointer to this stack object.
    engine::register_source(placeholder, nullptr);
    ASSERT_EQ(result, ENGINE_RESULT_DONE) << captured.errors();
    EXPECT_EQ(source.opened, 1);
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok);
    ASSERT_TRUE(info.stream(StreamKind::Video));
    // -t 2 at about 30 frames per second gives about 60 frames.
    EXPECT_NEAR(info.stream(StreamKind::Video)->frameCount, 60, 1);
    std::vector<int> indices = readFrameIndices(out, 1);
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_EQ(indices[0], 0);
}

// One MP2 audio stream whose packets come from one file, then from another at another rate.
class SplicedAudioSource : public engine::EngineSource {
public:
    SplicedAudioSource(std::string first, std::string second)
        : paths_{std::move(first), std::move(second)} {}
    // Both files are opened, but only the first file's stream is declared. The engine starts with
    // the first file's rate and meets the second rate only in the packets.
    int open(AVFormatContext* context) override {
        for (int i = 0; i < 2; i++) {
            int result = avformat_open_input(&inner_[i], paths_[i].c_str(), nullptr, nullptr);
            if (result < 0 || (result = avformat_find_stream_info(inner_[i], nullptr)) < 0)
                return result;
        }
        AVStream* stream = avformat_new_stream(context, nullptr);
        avcodec_parameters_copy(stream->codecpar, inner_[0]->streams[0]->codecpar);
        stream->time_base = inner_[0]->streams[0]->time_base;
        return 0;
    }
    // Reads the first file to its end while end_ tracks the furthest pts + duration seen. Each
    // packet of the second file is then rescaled into the first file's time base and shifted by
    // end_, so its timestamps continue where the first file stopped. For example, a second-file
    // packet at 0.5 s lands half a second after that end.
    int read_packet(AVPacket* packet) override {
        AVRational base = inner_[0]->streams[0]->time_base;
        if (current_ == 0) {
            if (av_read_frame(inner_[0], packet) == 0) {
                end_ = std::max(end_, packet->pts + packet->duration);
                return 0;
            }
            current_ = 1;
        }
        int result = av_read_frame(inner_[1], packet);
        if (result == 0) {
            av_packet_rescale_ts(packet, inner_[1]->streams[0]->time_base, base);
            packet->pts += end_;
            packet->dts += end_;
        }
        return result;
    }
    void close() override {
        avformat_close_input(&inner_[0]);
        avformat_close_input(&inner_[1]);
    }

private:
    std::string paths_[2];
    AVFormatContext* inner_[2] = {};
    int current_ = 0;
    int64_t end_ = 0;
};

// Runs the mkmedia tool to write a one-second MP2 tone at the given sample rate. Returns the
// file's path, or an empty string if the command fails.
std::string make_tone_file(const std::string& name, const char* rate) {
    std::string path = output(name);
    std::string command = std::string(DRAVIK_BINARY_DIR) +
                          "/tools/mkmedia/mkmedia --format mp2 --vcodec none --acodec mp2 "
                          "--duration 1 --sample-rate " +
                          rate + " " + path + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? path : std::string();
}

TEST_F(Reporting, AudioRateChangeMidStreamIsResampledFromThenOn) {
    std::string first = make_tone_file("first.mp2", "48000");
    std::string second = make_tone_file("second.mp2", "44100");
    ASSERT_FALSE(first.empty() || second.empty());
    SplicedAudioSource source(first, second);
    std::string name = output("spliced.avs");
    engine::register_source(name, &source);
    std::string out = output("spliced.mp4");
    int result = run_engine({"-i", name, "-ar", "48000", "-ac", "2", out});
    engine::register_source(name, nullptr);
    ASSERT_EQ(result, ENGINE_RESULT_DONE) << captured.errors();
    // The notice must appear exactly once: the rate change is caught at the splice, and resampling
    // carries on from there without being announced again.
    const std::string notice = "\nChanged audio rate : sample_rate:44100  channels:2\n";
    size_t at = captured.errors().find(notice);
    EXPECT_NE(at, std::string::npos) << captured.errors();
    EXPECT_EQ(captured.errors().find(notice, at + 1), std::string::npos);
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok);
    const StreamInfo* audio = info.stream(StreamKind::Audio);
    ASSERT_TRUE(audio);
    // The output stays at 48000 Hz across the two seconds of both files.
    EXPECT_EQ(audio->sampleRate, 48000);
    EXPECT_NEAR(audio->duration, 2.0, 0.1);
    // A tone read after the splice still measures about 440 Hz, so the 44100 Hz part was resampled
    // rather than played at the wrong speed.
    ToneReading late = estimateTone(out, 0, 1.3, 0.5);
    ASSERT_TRUE(late.ok) << late.error;
    EXPECT_NEAR(late.frequency, 440, 5);
}

TEST(FrontEnd, ShowsStatusLinesAndStopsOnQ) {
    std::string out = output("console.mp4");
    std::string err = output("console.err");
    // The console front end receives q on its standard input after 1.5 s. -re paces the reading so
    // the run is still going when the q arrives, and the status output goes to a file.
    std::string command = "(sleep 1.5; printf q) | " + std::string(DRAVIK_BINARY_DIR) +
                          "/tools/dravik-engine/dravik-engine -re -i " + clip("dvd-ntsc.mpg") +
                          " -f psp -s 320x240 -ac 2 -ar 48000 " + out + " 2>" + err;
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Status lines begin with frame= and are rewritten in place with carriage returns.
    EXPECT_NE(text.find("frame="), std::string::npos);
    EXPECT_NE(text.find("\r"), std::string::npos);
    // q stops the run with the same message as a stop request, and the exit status is still 0.
    EXPECT_NE(text.find("Received signal 1: terminating.\n"), std::string::npos) << text;
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_TRUE(info.stream(StreamKind::Video));
    // More than 10 frames but under 5 s of the 10-second clip shows that the stop came mid-run and
    // the file was still finished.
    EXPECT_GT(info.stream(StreamKind::Video)->frameCount, 10);
    EXPECT_LT(info.stream(StreamKind::Video)->duration, 5.0);
}

} // namespace
