// What damaged input, full disks and signals do to a conversion: it never crashes, never runs
// on without end, and never passes as success.
#include "engine/engine.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/damaged_media.h"
#include "tests/support/media_probe.h"
#include "tests/support/program_run.h"
#include "tests/support/test_environment.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>

using enginetest::CapturedMessages;
using enginetest::clip;
using enginetest::output;
using enginetest::run_engine;
using namespace testsupport;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Moves the time stamps of the `ordinal`-th video PES packet (that carries them) of an MPEG
// program stream by `seconds`; false when there is no such packet.
bool move_video_time_stamps(std::string& bytes, int ordinal, int64_t seconds) {
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    int seen = 0;
    for (size_t i = 0; i + 19 < bytes.size(); i++) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || data[i + 3] != 0xe0)
            continue;
        int flags = data[i + 7] >> 6;
        if ((data[i + 6] & 0xc0) != 0x80 || !(flags & 2) || seen++ < ordinal)
            continue;
        for (int field = 0; field < (flags == 3 ? 2 : 1); field++) {
            uint8_t* b = data + i + 9 + 5 * field;
            int64_t stamp = (int64_t{b[0] >> 1 & 7} << 30) | (int64_t{b[1]} << 22) |
                            (int64_t{b[2] >> 1} << 15) | (int64_t{b[3]} << 7) | (b[4] >> 1);
            stamp = (stamp + seconds * 90000) & ((int64_t{1} << 33) - 1);
            b[0] = static_cast<uint8_t>((b[0] & 0xf1) | ((stamp >> 29) & 0x0e));
            b[1] = static_cast<uint8_t>(stamp >> 22);
            b[2] = static_cast<uint8_t>(((stamp >> 14) & 0xfe) | 1);
            b[3] = static_cast<uint8_t>(stamp >> 7);
            b[4] = static_cast<uint8_t>(((stamp << 1) & 0xfe) | 1);
        }
        return true;
    }
    return false;
}

struct SizeChangeCase {
    const char* first;
    const char* second;
    std::vector<std::string> options;
    double seconds; // converted
    int width, height;
};

class PictureSizeChange : public ::testing::TestWithParam<SizeChangeCase> {};

// Two program streams of different picture sizes joined byte for byte: the pictures of the
// second reach the encoder through a path chosen for their own size.
TEST_P(PictureSizeChange, EveryPictureIsConvertedAtTheOutputSize) {
    const SizeChangeCase& c = GetParam();
    std::string joined = output("joined.mpg");
    write_file(joined, read_file(clip(c.first)) + read_file(clip(c.second)));
    std::string out = output("resized.avi");
    std::vector<std::string> args = {"-i", joined};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-an", "-t", std::to_string(c.seconds), "-y", out});
    CapturedMessages captured;
    ASSERT_EQ(run_engine(args), ENGINE_RESULT_DONE) << captured.errors();
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, c.width);
    EXPECT_EQ(video->height, c.height);
    EXPECT_NEAR(video->duration, c.seconds, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    JoinedStreams, PictureSizeChange,
    ::testing::Values(
        // Bands only, then larger pictures: they used to be copied past the picture's end.
        SizeChangeCase{
            "pal-25fps.mpg", "dvd-ntsc.mpg", {"-padtop", "16", "-padbottom", "16"}, 6, 352, 320},
        // Crop only, then smaller pictures: the view used to reach outside them.
        SizeChangeCase{"dvd-ntsc.mpg",
                       "pal-25fps.mpg",
                       {"-croptop", "16", "-cropbottom", "16"},
                       12,
                       720,
                       448}));

// One packet whose time stamps lie 77,000 s after the others: a discontinuity, not a reason
// to repeat pictures. Without -r the rate guessed from the stamps used to be 13 times the
// clip's, and with -copyts (no offset absorbs the jump) the picture was repeated for 77,000 s.
TEST(TimeStampGap, AFarPacketDoesNotStretchTheMovie) {
    std::string bytes = read_file(clip("dvd-ntsc.mpg"));
    ASSERT_TRUE(move_video_time_stamps(bytes, 40, 77000));
    std::string damaged = output("gap.mpg");
    write_file(damaged, bytes);
    for (const char* option : {"-y", "-copyts"}) {
        std::string out = output("gap.mp4");
        CapturedMessages captured;
        ASSERT_EQ(run_engine({option, "-i", damaged, "-f", "psp", "-s", "320x240", "-ac", "2",
                              "-ar", "48000", "-y", out}),
                  ENGINE_RESULT_DONE)
            << captured.errors();
        MediaInfo info = probeMedia(out);
        ASSERT_TRUE(info.ok) << info.error;
        const StreamInfo* video = info.stream(StreamKind::Video);
        ASSERT_TRUE(video);
        EXPECT_NEAR(video->frameRate, 29.97, 0.01) << option;
        EXPECT_NEAR(video->frameCount, 300, 20) << option;
    }
}

// The first 64 kB of a program stream whose stamps jump by a day, forwards or to the far end
// of the 33-bit clock: the stamps' sums stay in range (a sanitizer build checks) and the
// conversion ends with a result.
TEST(TimeStampGap, AShortStreamWithFarStampsEnds) {
    for (int64_t seconds : {int64_t{86400}, int64_t{95000}}) {
        SCOPED_TRACE(seconds);
        std::string bytes = read_file(clip("dvd-ntsc.mpg")).substr(0, 65536);
        ASSERT_TRUE(move_video_time_stamps(bytes, 3, seconds));
        std::string damaged = output("short-gap.mpg");
        write_file(damaged, bytes);
        CapturedMessages captured;
        int result = run_engine({"-i", damaged, "-f", "psp", "-s", "320x240", "-ar", "48000", "-y",
                                 output("short-gap.mp4")});
        EXPECT_NE(result, ENGINE_RESULT_ABORT) << captured.errors();
    }
}

// An AC-3 track whose every frame declares the reserved rate (0 Hz): the sound cannot be
// timed or resampled, so the file is refused with a message before any output is made.
TEST(SoundWithoutRate, IsRefusedBeforeAnyOutput) {
    std::string bytes = read_file(clip("ac3-6ch.mpg"));
    int frames = 0;
    for (size_t at = bytes.find("\x0b\x77"); at != std::string::npos && at + 4 < bytes.size();
         at = bytes.find("\x0b\x77", at + 2), ++frames)
        bytes[at + 4] = static_cast<char>(bytes[at + 4] | 0xc0); // fscod 3: no rate
    ASSERT_GT(frames, 50);
    std::string damaged = output("ac3-no-rate.mpg");
    write_file(damaged, bytes);
    std::string out = output("ac3-no-rate.mp4");
    std::remove(out.c_str());
    CapturedMessages captured;
    EXPECT_EQ(run_engine({"-i", damaged, "-f", "psp", "-s", "320x240", "-y", out}),
              ENGINE_RESULT_EXIT);
    EXPECT_NE(captured.errors().find("declares a sample rate of 0 Hz"), std::string::npos)
        << captured.errors();
    EXPECT_FALSE(std::ifstream(out).good()) << "no output is left";
}

// A gain far beyond the sample range saturates the tone instead of overflowing it.
TEST(Volume, AHugeGainClipsEverySample) {
    std::string out = output("loud.wav");
    CapturedMessages captured;
    ASSERT_EQ(run_engine(
                  {"-i", clip("pal-25fps.mpg"), "-vn", "-vol", "2147483647", "-t", "3", "-y", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    ToneReading tone = estimateTone(out, 0, 1.0, 1.0);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_GT(tone.rms, 0.9);
}

// An input that opens but gives nothing to convert (here: a start beyond its end) leaves an
// empty file, which is not a success.
TEST(NothingConverted, AnEmptyOutputIsAFailure) {
    CapturedMessages captured;
    EXPECT_EQ(run_engine({"-ss", "100", "-i", clip("pal-25fps.mpg"), "-y", output("empty.mp4")}),
              ENGINE_RESULT_FAILED);
    EXPECT_NE(captured.errors().find("A>Nothing was converted"), std::string::npos)
        << captured.errors();
}

// Every picture damaged, the sound intact: the movie would hold two seconds of sound and no
// picture, which is a failure however much sound it has.
TEST(NothingConverted, AMovieWithoutPicturesIsAFailure) {
    std::string damaged = output("no-pictures.avi");
    ASSERT_TRUE(writeAviWithoutPictures(clip("mpeg4-mp3.avi"), damaged));
    CapturedMessages captured;
    EXPECT_EQ(run_engine({"-i", damaged, "-f", "psp", "-s", "320x240", "-ac", "2", "-ar", "48000",
                          "-y", output("no-pictures.mp4")}),
              ENGINE_RESULT_FAILED);
    EXPECT_NE(captured.errors().find("A>Nothing was converted for output stream #0.0: no picture"),
              std::string::npos)
        << captured.errors();
}

// Writes beyond `bytes` fail as on a full disk (EFBIG instead of ENOSPC) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    sighandler_t previous_handler_ = SIG_DFL;
};

// A write that fails is a failed conversion, for movies and thumbnails alike.
TEST(WriteErrors, AFullDiskFailsTheConversion) {
    std::string movie = output("full.mp4");
    {
        CapturedMessages captured;
        FileSizeLimit limit(256 * 1024);
        EXPECT_EQ(run_engine({"-i", clip("dvd-ntsc.mpg"), "-f", "psp", "-s", "320x240", "-b",
                              "1500", "-ac", "2", "-ar", "48000", "-y", movie}),
                  ENGINE_RESULT_FAILED);
        EXPECT_NE(captured.errors().find("A>" + movie + ": could not write the output file: "),
                  std::string::npos)
            << captured.errors();
    }
    CapturedMessages captured;
    EXPECT_EQ(run_engine({"-i", clip("dvd-ntsc.mpg"), "-an", "-vframes", "1", "-s", "160x120", "-f",
                          "singlejpeg", "-y", "/dev/full"}),
              ENGINE_RESULT_FAILED);
    EXPECT_NE(captured.errors().find("A>/dev/full: could not write the output file: "),
              std::string::npos)
        << captured.errors();
}

// Failure paths that used to leak (seen by LeakSanitizer in a -DDRAVIK_SANITIZE=ON build): an
// -rc_override refused while its stream was set up, and a preparation that fails after the
// second pass has read its log.
TEST(FailurePaths, ReleaseWhatTheyHadTaken) {
    CapturedMessages captured;
    EXPECT_EQ(run_engine({"-rc_override", "1,2", "-y", output("override.avi")}),
              ENGINE_RESULT_EXIT);
    EXPECT_NE(captured.errors().find("A>error parsing rc_override\n"), std::string::npos);
    std::string log = output("pass");
    write_file(log + "-0.log", "not a statistics line\n");
    EXPECT_EQ(run_engine({"-i", clip("no-audio.mpg"), "-pass", "2", "-passlogfile", log, "-f",
                          "psp", "-y", output("pass.mp4")}),
              ENGINE_RESULT_FAILED)
        << captured.errors();
}

std::string engine_program() {
    return std::string(DRAVIK_BINARY_DIR) + "/tools/dravik-engine/dravik-engine";
}

// The console front end with `args`; sends `signal`, when it is not 0, once `ready` holds.
int run_front_end(std::vector<std::string> args, int signal = 0,
                  const std::function<bool()>& ready = {}) {
    args.insert(args.begin(), engine_program());
    return runProgram(args, signal, ready);
}

TEST(FrontEnd, AFailedWriteExitsWithOne) {
    int status = run_front_end({"-i", clip("dvd-ntsc.mpg"), "-f", "psp", "-s", "320x240", "-ac",
                                "2", "-ar", "48000", "-t", "2", "-y", "/dev/full"});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// SIGINT and SIGTERM stop the conversion as "q" does: the movie is finished and playable.
TEST(FrontEnd, ASignalStopsWithAPlayableMovie) {
    for (int signal : {SIGINT, SIGTERM}) {
        std::string out = output("stopped-" + std::to_string(signal) + ".mp4");
        std::remove(out.c_str());
        // -re reads at the clip's own pace, so the signal arrives in the middle.
        int status = run_front_end({"-re", "-i", clip("dvd-ntsc.mpg"), "-f", "psp", "-s", "320x240",
                                    "-ac", "2", "-ar", "48000", "-y", out},
                                   signal, existsFor(out, std::chrono::milliseconds(2000)));
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        MediaInfo info = probeMedia(out);
        ASSERT_TRUE(info.ok) << info.error;
        const StreamInfo* video = info.stream(StreamKind::Video);
        ASSERT_TRUE(video);
        EXPECT_GT(video->duration, 0.5);
        EXPECT_LT(video->duration, 9);
    }
}

} // namespace
