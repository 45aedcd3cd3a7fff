// Reads every generated clip back through the test support code: the clips must hold what
// mkmedia was asked for, and the readers must see it.

#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>

using namespace testsupport;

namespace {

// Both wrappers only forward to the test environment's path helpers.
std::string clipPath(const std::string& name) {
    return mediaFile(name);
}
std::string scratchFile(const std::string& name) {
    return homeFile(name);
}

constexpr const char* kMovFamily = "mov,mp4,m4a,3gp,3g2,mj2";

struct ClipCase {
    const char* file;
    const char* container;
    const char* videoCodec;
    int width, height;
    // Frames per second as a double, so NTSC's 30000/1001 fits.
    double frameRate;
    double duration;
    const char* audioCodec; // nullptr: no audio
    int sampleRate, channels;
    // One tone in hertz per audio stream, in stream order; an empty list means the clip has no
    // audio, and its size is the expected audio stream count.
    std::vector<double> tones;
};

// Lets the test framework print a failing case by its file name.
std::ostream& operator<<(std::ostream& out, const ClipCase& c) {
    return out << c.file;
}

const double kNtsc = 30000.0 / 1001;

const ClipCase kClips[] = {
    {"dvd-ntsc.mpg", "mpeg", "mpeg2video", 720, 480, kNtsc, 10, "mp2", 48000, 2, {440}},
    {"pal-25fps.mpg", "mpeg", "mpeg2video", 352, 288, 25, 4, "mp2", 48000, 2, {440}},
    {"audio-late.mpg", "mpeg", "mpeg2video", 320, 240, kNtsc, 4, "mp2", 48000, 2, {440}},
    {"audio-early.mpg", "mpeg", "mpeg2video", 320, 240, kNtsc, 4, "mp2", 48000, 2, {440}},
    {"no-audio.mpg", "mpeg", "mpeg2video", 320, 240, kNtsc, 2, nullptr, 0, 0, {}},
    {"ac3-6ch.mpg", "mpeg", "mpeg2video", 320, 240, kNtsc, 3, "ac3", 48000, 6, {440}},
    {"two-audio.mpg", "mpeg", "mpeg2video", 320, 240, 25, 3, "mp2", 48000, 2, {440, 880}},
    {"mpeg4-mp3.avi", "avi", "mpeg4", 320, 240, 25, 2, "mp3", 44100, 2, {440}},
    {"mpeg4-aac.mp4", kMovFamily, "mpeg4", 320, 240, 25, 2, "aac", 44100, 2, {440}},
    {"h264-aac.mov", kMovFamily, "h264", 320, 240, 25, 2, "aac", 44100, 2, {440}},
    {"h263-aac.3gp", kMovFamily, "h263", 176, 144, 15, 2, "aac", 22050, 1, {440}},
    {"wmv2-wmav2.wmv", "asf", "wmv2", 320, 240, 25, 2, "wmav2", 44100, 2, {440}},
    {"flv1-mp3.flv", "flv", "flv1", 320, 240, 25, 2, "mp3", 44100, 2, {440}},
    {"rv10-ac3.rm", "rm", "rv10", 320, 240, 25, 2, "ac3", 48000, 2, {440}},
    {"rv20-real144.rm", "rm", "rv20", 320, 240, 25, 2, "ra_144", 8000, 1, {440}},
};

class GeneratedClip : public testing::TestWithParam<ClipCase> {};

TEST_P(GeneratedClip, HoldsTheAskedStreams) {
    const ClipCase& c = GetParam();
    MediaInfo info = probeMedia(clipPath(c.file));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.container, c.container);

    ASSERT_EQ(info.count(StreamKind::Video), 1);
    const StreamInfo& video = *info.stream(StreamKind::Video);
    EXPECT_EQ(video.codec, c.videoCodec);
    EXPECT_EQ(video.width, c.width);
    EXPECT_EQ(video.height, c.height);
    EXPECT_NEAR(video.frameRate, c.frameRate, 0.01);
    // The expected frame count is the nearest integer to duration times rate: 10 s of NTSC is
    // 299.7, so 300.
    EXPECT_EQ(video.frameCount, std::lround(c.duration * c.frameRate));
    // A tolerance of 1.5 frames, which at 25 fps is 0.06 s.
    EXPECT_NEAR(video.duration, c.duration, 1.5 / c.frameRate);

    ASSERT_EQ(info.count(StreamKind::Audio), static_cast<int>(c.tones.size()));
    for (int i = 0; i < static_cast<int>(c.tones.size()); ++i) {
        const StreamInfo& audio = *info.stream(StreamKind::Audio, i);
        EXPECT_EQ(audio.codec, c.audioCodec);
        EXPECT_EQ(audio.sampleRate, c.sampleRate);
        EXPECT_EQ(audio.channels, c.channels);
        // Encoders pad their last frame and some add a lead-in.
        EXPECT_NEAR(audio.duration, c.duration, 0.15) << "audio stream " << i;
    }
}

TEST_P(GeneratedClip, PicturesCarryTheirIndex) {
    // The first 12 pictures must carry indices 0 through 11 in order, so a dropped, repeated or
    // reordered frame fails.
    std::vector<int> indices = readFrameIndices(clipPath(GetParam().file), 12);
    std::vector<int> expected(12);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(indices, expected);
}

TEST_P(GeneratedClip, EachAudioStreamCarriesItsTone) {
    const ClipCase& c = GetParam();
    for (int i = 0; i < static_cast<int>(c.tones.size()); ++i) {
        ToneReading tone = estimateTone(clipPath(c.file), i, 0.5, 1.0);
        ASSERT_TRUE(tone.ok) << tone.error;
        // The 8 kHz speech codec keeps the pitch only roughly.
        double tolerance = c.sampleRate == 8000 ? 0.05 : 0.01;
        EXPECT_NEAR(tone.frequency, c.tones[i], c.tones[i] * tolerance) << "audio stream " << i;
        // A real tone, not near-silence, is required in addition to the right pitch.
        EXPECT_GT(tone.rms, 0.1) << "audio stream " << i;
    }
}

// Test names may hold only letters, digits and underscores, so "dvd-ntsc.mpg" becomes
// "dvd_ntsc_mpg".
INSTANTIATE_TEST_SUITE_P(Clips, GeneratedClip, testing::ValuesIn(kClips), [](const auto& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(GeneratedClips, AudioOffsetMovesTheAudioAgainstThePicture) {
    // The offset is audio start minus video start: audio-late starts its audio half a second after
    // the picture, audio-early half a second before, and pal-25fps has none.
    for (auto [file, offset] :
         {std::pair{"audio-late.mpg", 0.5}, {"audio-early.mpg", -0.5}, {"pal-25fps.mpg", 0.0}}) {
        MediaInfo info = probeMedia(clipPath(file));
        ASSERT_TRUE(info.ok) << info.error;
        double audioStart = info.stream(StreamKind::Audio)->startTime;
        double videoStart = info.stream(StreamKind::Video)->startTime;
        EXPECT_NEAR(audioStart - videoStart, offset, 0.05) << file;
    }
}

TEST(GeneratedClips, DvdLikeClipIsFourByThree) {
    MediaInfo info = probeMedia(clipPath("dvd-ntsc.mpg"));
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo& video = *info.stream(StreamKind::Video);
    // 720x480 is 1.5 wide on its own, so the sample aspect must be about 0.889 for the displayed
    // shape to reach 4:3.
    EXPECT_NEAR(video.width * video.sampleAspect / video.height, 4.0 / 3, 0.01);
}

TEST(GeneratedClips, LanguageAndTitleAreTagged) {
    MediaInfo mp4 = probeMedia(clipPath("mpeg4-aac.mp4"));
    ASSERT_TRUE(mp4.ok) << mp4.error;
    EXPECT_EQ(mp4.metadata["title"], "Pattern Clip");
    EXPECT_EQ(mp4.stream(StreamKind::Audio)->language, "eng");
}

TEST(GeneratedClips, Mp4AtomTreeIsRead) {
    Mp4File mp4 = readMp4Atoms(clipPath("mpeg4-aac.mp4"));
    ASSERT_TRUE(mp4.ok) << mp4.error;
    EXPECT_EQ(mp4.majorBrand(), "isom");
    EXPECT_FALSE(mp4.compatibleBrands().empty());
    // The clip has one video and one audio stream, so the reader must find exactly two track
    // atoms.
    EXPECT_EQ(mp4.findAll("trak").size(), 2u);
    ASSERT_NE(mp4.find("mvhd"), nullptr);
    // An atom's size includes its 8-byte header of length and type, and payload holds only the
    // remainder.
    EXPECT_EQ(mp4.find("mvhd")->payload.size() + 8, mp4.find("mvhd")->size);
    ASSERT_NE(mp4.find("mdat"), nullptr);
    // The reader records the media data atom but is expected to leave its payload empty.
    EXPECT_TRUE(mp4.find("mdat")->payload.empty());

    Mp4File threeGp = readMp4Atoms(clipPath("h263-aac.3gp"));
    ASSERT_TRUE(threeGp.ok) << threeGp.error;
    EXPECT_EQ(threeGp.majorBrand().substr(0, 3), "3gp");
}

TEST(GeneratedClips, Mp4ReaderRefusesACutFile) {
    std::string cut = scratchFile("cut.mp4");
    auto size = std::filesystem::file_size(clipPath("mpeg4-aac.mp4"));
    std::filesystem::copy_file(clipPath("mpeg4-aac.mp4"), cut);
    // Dropping the last 100 bytes leaves an atom whose declared size runs past the end of the
    // file.
    std::filesystem::resize_file(cut, size - 100);
    Mp4File mp4 = readMp4Atoms(cut);
    EXPECT_FALSE(mp4.ok);
    EXPECT_NE(mp4.error.find("cut short"), std::string::npos) << mp4.error;
}

TEST(GeneratedClips, JpegThumbnailSizeAndIndexAreRead) {
    JpegSize size = readJpegSize(clipPath("thumb-160x120.jpg"));
    ASSERT_TRUE(size.ok) << size.error;
    EXPECT_EQ(size.width, 160);
    EXPECT_EQ(size.height, 120);
    EXPECT_EQ(size.components, 3);
    // The thumbnail's picture must read back frame index 7.
    EXPECT_EQ(readFrameIndices(clipPath("thumb-160x120.jpg"), 1), std::vector<int>{7});
}

TEST(GeneratedClips, BrokenJpegReportsAnErrorAndReturns) {
    std::string truncated = scratchFile("truncated.jpg");
    std::string garbage = scratchFile("garbage.jpg");
    std::filesystem::copy_file(clipPath("thumb-160x120.jpg"), truncated);
    // Only the first 200 bytes of a valid JPEG remain.
    std::filesystem::resize_file(truncated, 200);
    std::ofstream(garbage) << "not a picture at all";
    // A truncated JPEG, a text file and a missing file must each return with ok false and a
    // message, rather than throw or hang.
    for (const auto& path : {truncated, garbage, scratchFile("missing.jpg")}) {
        JpegSize size = readJpegSize(path);
        EXPECT_FALSE(size.ok) << path;
        EXPECT_FALSE(size.error.empty()) << path;
    }
}

TEST(GeneratedClips, ReadersReportMissingFiles) {
    std::string missing = clipPath("no-such-clip.mpg");
    EXPECT_FALSE(probeMedia(missing).ok);
    EXPECT_TRUE(readFrameIndices(missing, 3).empty());
    EXPECT_FALSE(estimateTone(missing).ok);
    // A clip without audio fails too, since there is no stream to measure.
    EXPECT_FALSE(estimateTone(clipPath("no-audio.mpg")).ok);
}

TEST(GeneratedClips, FrameIndicesCanStartLater) {
    // Starting at 2.0 s in a 25 fps clip gives frame 50, then 51 and 52.
    EXPECT_EQ(readFrameIndices(clipPath("pal-25fps.mpg"), 3, 2.0), (std::vector<int>{50, 51, 52}));
}

} // namespace
