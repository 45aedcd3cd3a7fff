// The PMP writer, checked by reading its files back with the media library's PMP reader.

#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"
#include "tools/pmp-mux/pmp_muxer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using testsupport::StreamKind;

// The path of a fixture clip in the test media folder.
std::string clip(const std::string& name) {
    return testsupport::mediaFile(name);
}
using testsupport::homeFile;

// Writes a clip with mkmedia into the test's home folder; empty on failure.
std::string makeClip(const std::string& name, const std::string& options) {
    std::string path = homeFile(name);
    // Runs the mkmedia tool from the build tree through the shell, discarding its output. Only the
    // exit status tells success, and a nonzero status gives the empty path the callers check.
    std::string command = std::string(DRAVIK_BINARY_DIR) + "/tools/mkmedia/mkmedia " + options +
                          " " + path + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? path : std::string();
}

std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// name is both the output file name and the suffix of the generated test name, so it keeps to
// letters, digits and underscores.
struct MuxCase {
    const char* name;
    const char* video; // fixture clip
    const char* audio;
    const char* videoCodec;
    const char* audioCodec;
};

class PmpReadBack : public testing::TestWithParam<MuxCase> {};

// Muxes the video and audio of one fixture, then probes both sources and the result.
TEST_P(PmpReadBack, StreamsSizesFramesAndPicturesMatchTheSources) {
    const MuxCase& c = GetParam();
    std::string output = homeFile(std::string(c.name) + ".pmp");
    std::string error;
    ASSERT_TRUE(muxPmp(clip(c.video), clip(c.audio), output, error)) << error;

    auto source = testsupport::probeMedia(clip(c.video));
    auto sourceAudio = testsupport::probeMedia(clip(c.audio));
    auto pmp = testsupport::probeMedia(output);
    ASSERT_TRUE(pmp.ok) << pmp.error;
    EXPECT_EQ(pmp.container, "pmp");
    // ASSERT rather than EXPECT, so the stream pointers below are known to be non-null.
    ASSERT_EQ(pmp.count(StreamKind::Video), 1);
    ASSERT_EQ(pmp.count(StreamKind::Audio), 1);
    const auto* video = pmp.stream(StreamKind::Video);
    const auto* audio = pmp.stream(StreamKind::Audio);
    EXPECT_EQ(video->codec, c.videoCodec);
    // The expected size and rate are the same for all three cases.
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    EXPECT_NEAR(video->frameRate, 25, 0.01);
    // The frame count and the sample rate must match what the sources report.
    EXPECT_EQ(video->frameCount, source.stream(StreamKind::Video)->frameCount);
    EXPECT_EQ(audio->codec, c.audioCodec);
    EXPECT_EQ(audio->sampleRate, sourceAudio.stream(StreamKind::Audio)->sampleRate);
    EXPECT_EQ(audio->channels, 2);

    // The first six pictures carry indices 0 to 5 in order, so no frame at the start is lost,
    // doubled or reordered.
    EXPECT_EQ(testsupport::readFrameIndices(output, 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // From 0.5 s for one second, the sound must be the 440 Hz tone within 5 Hz.
    auto tone = testsupport::estimateTone(output, 0, 0.5, 1.0);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 440, 5);
}

// The lambda names each instance after MuxCase::name.
INSTANTIATE_TEST_SUITE_P(
    Sources, PmpReadBack,
    testing::Values(MuxCase{"mpeg4_mp3_avi", "mpeg4-mp3.avi", "mpeg4-mp3.avi", "mpeg4", "mp3"},
                    // MP4 keeps the MPEG-4 configuration and the AAC setup out of the frames.
                    MuxCase{"mpeg4_aac_mp4", "mpeg4-aac.mp4", "mpeg4-aac.mp4", "mpeg4", "aac"},
                    MuxCase{"h264_aac_mov", "h264-aac.mov", "h264-aac.mov", "h264", "aac"}),
    [](const auto& info) { return std::string(info.param.name); });

// The converter's own shape: the video and the sound in separate files, here with sound that
// ends a second before the pictures, so the last packets carry silent audio frames.
struct SeparateCase {
    const char* name;
    const char* video; // file name and mkmedia options
    const char* audio;
    const char* videoOptions;
    const char* audioOptions;
    // The expected frame count is this rate times two seconds.
    double frameRate;
    double silenceFrom; // a window inside the silent frames
    double silenceLength;
};

class PmpSeparateStreams : public testing::TestWithParam<SeparateCase> {};

TEST_P(PmpSeparateStreams, ShorterAudioIsFilledWithSilence) {
    const SeparateCase& c = GetParam();
    std::string video = makeClip(c.video, c.videoOptions);
    std::string audio = makeClip(c.audio, c.audioOptions);
    ASSERT_FALSE(video.empty() || audio.empty());
    std::string output = homeFile(std::string(c.name) + ".pmp");
    std::string error;
    ASSERT_TRUE(muxPmp(video, audio, output, error)) << error;

    auto pmp = testsupport::probeMedia(output);
    ASSERT_TRUE(pmp.ok) << pmp.error;
    const auto* picture = pmp.stream(StreamKind::Video);
    ASSERT_NE(picture, nullptr);
    // lround(2 × 30000/1001) = lround(59.94) = 60 frames, and 2 × 25 = 50.
    int frames = static_cast<int>(std::lround(2 * c.frameRate));
    EXPECT_EQ(picture->frameCount, frames);
    EXPECT_NEAR(picture->frameRate, c.frameRate, 0.01);
    // The indices must run from 0 to frames − 1, with none missing at either end.
    auto indices = testsupport::readFrameIndices(output, frames);
    ASSERT_EQ(indices.size(), size_t(frames));
    EXPECT_EQ(indices.front(), 0);
    EXPECT_EQ(indices.back(), frames - 1);
    // 0.2 to 0.8 s lies inside the one second of sound.
    auto tone = testsupport::estimateTone(output, 0, 0.2, 0.6);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 440, 5);
    // This window starts after the sound's one second, inside the filled part, where the rms must
    // stay below 0.01.
    auto silence = testsupport::estimateTone(output, 0, c.silenceFrom, c.silenceLength);
    ASSERT_TRUE(silence.ok) << silence.error;
    EXPECT_LT(silence.rms, 0.01);
}

// --duration 1 makes the sound one second long. The first pipeline sets the video rate with
// --rate, while the second gives none and expects 25 fps.
INSTANTIATE_TEST_SUITE_P(
    Pipelines, PmpSeparateStreams,
    testing::Values(SeparateCase{"mpeg4_mp3", "video.avi", "audio.mp3",
                                 "--vcodec mpeg4 --acodec none --rate 30000/1001",
                                 "--format mp3 --vcodec none --acodec libmp3lame --duration 1",
                                 30000.0 / 1001, 1.1, 0.3},
                    SeparateCase{
                        "h264_aac", "video.mp4", "audio.aac", "--vcodec libx264 --acodec none",
                        "--format adts --vcodec none --acodec aac --duration 1", 25, 1.06, 0.08}),
    [](const auto& info) { return std::string(info.param.name); });

// Each unusable input must make muxPmp fail with a message naming the problem, and the earlier
// file at the output path must survive all five calls.
TEST(PmpMux, InputsItCannotUseLeaveTheOutputAsItWas) {
    std::string output = homeFile("kept.pmp");
    std::ofstream(output) << "earlier movie";
    struct Case {
        std::string video, audio, message;
    } cases[] = {
        {homeFile("missing.avi"), clip("mpeg4-mp3.avi"), "missing.avi"},
        {clip("mpeg4-mp3.avi"), homeFile("missing.mp3"), "missing.mp3"},
        {clip("wmv2-wmav2.wmv"), clip("mpeg4-mp3.avi"), "not MPEG-4 Part 2 or H.264"},
        {clip("mpeg4-mp3.avi"), clip("wmv2-wmav2.wmv"), "not MP3 or AAC"},
        {clip("mpeg4-mp3.avi"), clip("no-audio.mpg"), "no audio stream"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(muxPmp(c.video, c.audio, output, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_EQ(fileContents(output), "earlier movie");
    // No file whose name starts with ".pmp-" may remain in the test home.
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::testHome()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".pmp-"))
            << "left behind: " << entry.path();
}

TEST(PmpMux, OutputNameOfTheLongestLengthIsWritten) {
    // 251 + 4 = 255 bytes, the common file name limit, so any longer temporary name made in the
    // same folder could not be created here.
    const std::string output = homeFile(std::string(251, 'n') + ".pmp"); // 255 bytes
    std::string error;
    ASSERT_TRUE(muxPmp(clip("mpeg4-mp3.avi"), clip("mpeg4-mp3.avi"), output, error)) << error;
    // More than 1000 bytes shows that real content was written.
    EXPECT_GT(std::filesystem::file_size(output), 1000u);
}

TEST(PmpMux, RefusesAnOutputThatIsNotARegularFile) {
    namespace fs = std::filesystem;
    std::string target = homeFile("target.pmp");
    std::ofstream(target) << "earlier movie";
    std::string link = homeFile("link.pmp");
    // A symlink to a regular file, a folder and a fifo are each refused as the output.
    fs::create_symlink(target, link);
    std::string folder = homeFile("folder.pmp");
    fs::create_directory(folder);
    std::string fifo = homeFile("fifo.pmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& output : {link, folder, fifo}) {
        std::string error;
        EXPECT_FALSE(muxPmp(clip("mpeg4-mp3.avi"), clip("mpeg4-mp3.avi"), output, error)) << output;
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    }
    // None was replaced or followed: the link remains, its target keeps its text, and the folder
    // and fifo are still there.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileContents(target), "earlier movie");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(PmpMuxProgram, MissingInputFailsWithAMessageAndNoFile) {
    std::string output = homeFile("never.pmp");
    std::string messages = homeFile("messages.txt");
    // Runs the pmp-mux program with a first input that does not exist, sending its error output to
    // a file.
    std::string command = std::string(DRAVIK_BINARY_DIR) + "/tools/pmp-mux/pmp-mux " +
                          homeFile("absent_temp.avi") + " " + clip("mpeg4-mp3.avi") + " " + output +
                          " 2>" + messages;
    int status = std::system(command.c_str());
    // system returns a wait status, from which WIFEXITED and WEXITSTATUS read the exit code 1.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(fileContents(messages).find("pmp-mux: cannot read " + homeFile("absent_temp.avi")),
              std::string::npos)
        << fileContents(messages);
    // The failed run must not create the output file.
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace
