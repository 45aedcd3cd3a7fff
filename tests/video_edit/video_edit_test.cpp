// The video control's writer: lengths, compressors, and ranges written to AVI and MPEG files
// in steps, read back with the media library.

#include "converter/video_edit/media_opening.h"
#include "converter/video_edit/video_edit.h"
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

using testsupport::StreamKind;

// Path of a named clip among the test media.
std::string clip(const std::string& name) {
    return testsupport::mediaFile(name);
}
using testsupport::homeFile;

// The last entry whose name contains `text`, as the first pass picks compressors; -1 for none.
int lastContaining(const CCompressorCollection& collection, const std::string& text) {
    // Later matches overwrite earlier ones, so the last entry containing the text wins; the PCM
    // check depends on this.
    int found = -1;
    for (int i = 0; i < collection.Count(); ++i)
        if (collection.Name(i).find(text) != std::string::npos)
            found = i;
    return found;
}

// Records each progress report's position and duration in order, and counts completions.
// onProgress, when set, runs after the report is stored, so a handler sees a count that includes
// the current report.
struct Recorder : IVideoEditEvents {
    std::vector<double> positions;
    std::vector<double> durations;
    int completions = 0;
    std::function<void()> onProgress;

    void OnWriteProgress(double position, double duration) override {
        positions.push_back(position);
        durations.push_back(duration);
        if (onProgress)
            onProgress();
    }
    void OnWriteComplete() override { ++completions; }
};

// The properties the first pass sets when both compressors are found.
void useMpeg4V3AndMp3(CVideoEdit& edit) {
    // Reset first, so no earlier setting carries into the write. The compressor-names test asserts
    // both searched names exist, so neither index here is -1.
    edit.Reset();
    edit.SetWidth(320);
    edit.SetHeight(240);
    edit.SetBitsPerPixel(24);
    edit.SetFrameRate(25.0);
    edit.SetQuality(8);
    edit.SetVideoCompressionEnabled(true);
    edit.SetVideoCompressor(
        lastContaining(edit.VideoCompressors(), "Microsoft MPEG-4 Video Codec V3"));
    edit.SetAudioCompressionEnabled(true);
    edit.SetAudioCompressor(lastContaining(edit.AudioCompressors(), "MPEG Layer-3"));
}

// Steps until the writer is done, as the owner's event loop would; the step count is capped
// so a writer that never ends fails the test instead of hanging it.
int stepToTheEnd(CVideoEdit& edit) {
    // Step returns true while work remains. The returned count is ignored by the tests, which
    // check events and files instead.
    int steps = 0;
    while (edit.Step() && steps < 10000)
        ++steps;
    return steps;
}

// Duration gives seconds, and 0 both for a missing file and for the text file written first, which
// is not media.
TEST(VideoEdit, DurationOfFiles) {
    std::ofstream(homeFile("noise.rm")) << "not a movie at all";
    CVideoEdit edit;
    EXPECT_NEAR(edit.Duration(clip("mpeg4-mp3.avi")), 2.0, 0.1);
    EXPECT_NEAR(edit.Duration(clip("rv10-ac3.rm")), 2.0, 0.1);
    EXPECT_NEAR(edit.Duration(clip("dvd-ntsc.mpg")), 10.0, 0.2);
    EXPECT_EQ(edit.Duration(homeFile("absent.avi")), 0);
    EXPECT_EQ(edit.Duration(homeFile("noise.rm")), 0);
}

TEST(MediaOpening, OnlyRegularFilesAreOpenedAndOpeningStopsAtItsTimeLimit) {
    const std::string fifo = homeFile("FIFO.avi");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::chrono::milliseconds limit;
        std::string error; // what the error ends with; empty when the file opens
    };
    // Each case pairs a path with a time limit and the expected ending of the error: a FIFO and
    // /dev/zero are not regular files, the bare home path is a folder, and a real MPEG file with a
    // 0 ms limit runs out of time. Only the first case opens.
    const Case cases[] = {
        {clip("mpeg4-mp3.avi"), kMediaOpenLimit, ""},
        {fifo, kMediaOpenLimit, ": it is not a regular file"},
        {"/dev/zero", kMediaOpenLimit, ": it is not a regular file"},
        {homeFile(""), kMediaOpenLimit, ": it is a folder"},
        {clip("dvd-ntsc.mpg"), std::chrono::milliseconds(0),
         ": it took longer than 0 seconds to open"},
    };
    for (const Case& c : cases) {
        MediaOpenDeadline deadline;
        AVFormatContext* format = nullptr;
        std::string error;
        // OpenMediaFile returns true exactly when no error is expected. An empty expected ending
        // matches any error text, so the successful case passes whatever error holds.
        EXPECT_EQ(OpenMediaFile(c.path, format, deadline, error, c.limit), c.error.empty())
            << c.path;
        EXPECT_TRUE(error.ends_with(c.error)) << error;
        // Disarmed once open: reading on is never interrupted.
        EXPECT_FALSE(deadline.Passed());
        // Called for failed opens too; avformat_close_input takes the pointer's address and sets
        // the pointer to null.
        avformat_close_input(&format);
    }
}

// The names the first pass searches for must map to the media library's encoders: msmpeg4 for the
// V3 video name and libmp3lame for the MP3 name.
TEST(VideoEdit, CompressorsCarryTheNamesTheFirstPassLooksFor) {
    CVideoEdit edit;
    const auto& video = edit.VideoCompressors();
    const auto& audio = edit.AudioCompressors();
    int v3 = lastContaining(video, "Microsoft MPEG-4 Video Codec V3");
    ASSERT_GE(v3, 0);
    EXPECT_STREQ(video.Encoder(v3), "msmpeg4");
    int mp3 = lastContaining(audio, "MPEG Layer-3");
    ASSERT_GE(mp3, 0);
    EXPECT_STREQ(audio.Encoder(mp3), "libmp3lame");
    // "IMA ADPCM" contains "PCM" too: plain PCM must be the last such name.
    int pcm = lastContaining(audio, "PCM");
    ASSERT_GE(pcm, 0);
    EXPECT_EQ(audio.Name(pcm), "PCM");
    // Count() is one past the last index, so Name gives "". Likewise, Encoder(-1) gives null.
    EXPECT_EQ(video.Name(video.Count()), "");
    EXPECT_EQ(audio.Encoder(-1), nullptr);
}

class RealMediaFirstPass : public testing::TestWithParam<const char*> {};

// A one-second RealMedia range, 0.5 to 1.5 s, written with the first pass's settings. Positions
// are measured from the range start, so the last report is position 1.0 of duration 1.0.
TEST_P(RealMediaFirstPass, RangeBecomesMpeg4V3AndMp3Avi) {
    CVideoEdit edit;
    Recorder events;
    edit.SetListener(&events);
    useMpeg4V3AndMp3(edit);
    std::string source = clip(GetParam());
    ASSERT_TRUE(edit.LoadRange(source, 0.5, 1.5, false)) << edit.LastError();
    ASSERT_TRUE(edit.CompleteRange(source, 0.5, 1.5)) << edit.LastError();
    std::string output = homeFile("_12345.avi");
    ASSERT_TRUE(edit.Write(output)) << edit.LastError();
    stepToTheEnd(edit);

    EXPECT_EQ(events.completions, 1);
    ASSERT_GE(events.positions.size(), 3u) << "written in one piece";
    EXPECT_TRUE(std::is_sorted(events.positions.begin(), events.positions.end()));
    EXPECT_LT(events.positions.front(), 0.5);
    EXPECT_DOUBLE_EQ(events.positions.back(), 1.0);
    EXPECT_DOUBLE_EQ(events.durations.back(), 1.0);
    EXPECT_TRUE(edit.LastError().empty()) << edit.LastError();

    auto info = testsupport::probeMedia(output);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.container, "avi");
    const auto* video = info.stream(StreamKind::Video);
    const auto* audio = info.stream(StreamKind::Audio);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->codec, "msmpeg4v3");
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    EXPECT_NEAR(video->frameRate, 25, 0.01);
    // One second at 25 pictures a second is 25 pictures.
    EXPECT_EQ(video->frameCount, 25);
    EXPECT_EQ(audio->codec, "mp3");
    EXPECT_NEAR(audio->duration, 1.0, 0.16); // the MP3 coder adds up to two 72 ms frames at 8 kHz
    // The source's sound carries a tone, expected to read as 440 Hz within 10 Hz after conversion.
    auto tone = testsupport::estimateTone(output, 0, 0.2, 0.5);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 440, 10);
    // 0.5 s at 25 a second falls at picture 12.5, so the first index may be 12 or 13. The last
    // index is 24 pictures later.
    auto indices = testsupport::readFrameIndices(output, 25);
    ASSERT_EQ(indices.size(), 25u);
    EXPECT_NEAR(indices.front(), 12, 1); // 0.5 s into a 25 fps clip
    EXPECT_NEAR(indices.back(), 36, 1);
}

// RV10 with AC-3 sound at 48 kHz; RV20 with 8 kHz mono RealAudio.
INSTANTIATE_TEST_SUITE_P(Clips, RealMediaFirstPass,
                         testing::Values("rv10-ac3.rm", "rv20-real144.rm"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });

// With no compressor set and a .mpg name, the range becomes MPEG-1 video with MP2 sound, and
// 23.976 is stored as 24000/1001. The 0–2 s range gives about 2 s.
TEST(VideoEdit, WithoutCompressorsTheRangeBecomesAnMpegFile) {
    CVideoEdit edit;
    Recorder events;
    edit.SetListener(&events);
    edit.Reset();
    edit.SetWidth(320);
    edit.SetHeight(240);
    edit.SetFrameRate(23.976);
    edit.SetQuality(6);
    ASSERT_TRUE(edit.LoadRange(clip("mpeg4-mp3.avi"), 0, 2, false)) << edit.LastError();
    std::string output = homeFile("_23456.mpg");
    ASSERT_TRUE(edit.Write(output)) << edit.LastError();
    stepToTheEnd(edit);
    EXPECT_EQ(events.completions, 1);

    auto info = testsupport::probeMedia(output);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.container, "mpeg");
    ASSERT_TRUE(info.stream(StreamKind::Video) && info.stream(StreamKind::Audio));
    EXPECT_EQ(info.stream(StreamKind::Video)->codec, "mpeg1video");
    EXPECT_NEAR(info.stream(StreamKind::Video)->frameRate, 24000.0 / 1001, 0.01);
    EXPECT_EQ(info.stream(StreamKind::Audio)->codec, "mp2");
    EXPECT_NEAR(info.duration, 2.0, 0.15);
}

// The first pass stops the control from its progress handler when the user cancels.
TEST(VideoEdit, StopInTheMiddleLeavesAPlayableFile) {
    CVideoEdit edit;
    Recorder events;
    edit.SetListener(&events);
    // Stop is called inside the second progress report, so no third report and no completion
    // follow, and IsWriting is false afterwards.
    events.onProgress = [&] {
        if (events.positions.size() == 2)
            edit.Stop();
    };
    useMpeg4V3AndMp3(edit);
    ASSERT_TRUE(edit.LoadRange(clip("mpeg4-mp3.avi"), 0, 2, false)) << edit.LastError();
    std::string output = homeFile("stopped.avi");
    ASSERT_TRUE(edit.Write(output)) << edit.LastError();
    stepToTheEnd(edit);

    EXPECT_EQ(events.positions.size(), 2u);
    EXPECT_EQ(events.completions, 0);
    EXPECT_FALSE(edit.IsWriting());
    auto info = testsupport::probeMedia(output);
    ASSERT_TRUE(info.ok) << info.error;
    const auto* video = info.stream(StreamKind::Video);
    ASSERT_NE(video, nullptr);
    EXPECT_GT(video->frameCount, 0);
    // The stopped file holds some, but not all, of the 50 pictures in the 2 s clip.
    EXPECT_LT(video->frameCount, 50);
    auto indices = testsupport::readFrameIndices(output, int(video->frameCount));
    ASSERT_EQ(indices.size(), size_t(video->frameCount));
    EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    EXPECT_EQ(indices.front(), 0);
    // The source's second picture comes a frame late, so the first one shows twice.
    EXPECT_NEAR(indices.back(), video->frameCount - 1, 1);
    // The video lasts to the last reported position plus one 40 ms picture, within 50 ms.
    EXPECT_NEAR(video->duration, events.positions.back() + 0.04, 0.05);
}

// Three unreadable sources: the first 300 bytes of a real file, a short text with nothing after
// its opening, and a path that does not exist. LoadRange fails with an error that names the path.
// Every later call fails as well (CompleteRange, Write, Step), no output file appears, and no
// event fires.
TEST(VideoEdit, RealMediaTheLibraryCannotDecodeFailsClearly) {
    std::ifstream whole(clip("rv10-ac3.rm"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    std::ofstream(homeFile("cut.rm"), std::ios::binary) << bytes.substr(0, 300);
    std::ofstream(homeFile("noise.rmvb"), std::ios::binary) << ".RMF but nothing after it";

    for (const char* name : {"cut.rm", "noise.rmvb", "absent.rm"}) {
        SCOPED_TRACE(name);
        CVideoEdit edit;
        Recorder events;
        edit.SetListener(&events);
        useMpeg4V3AndMp3(edit);
        std::string source = homeFile(name);
        EXPECT_FALSE(edit.LoadRange(source, 0, 2, false));
        EXPECT_NE(edit.LastError().find(source), std::string::npos) << edit.LastError();
        EXPECT_FALSE(edit.CompleteRange(source, 0, 2));
        std::string output = homeFile("never.avi");
        EXPECT_FALSE(edit.Write(output));
        EXPECT_FALSE(edit.Step());
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_TRUE(events.positions.empty());
        EXPECT_EQ(events.completions, 0);
    }
}

// The first half of the file's bytes still decodes. The write completes once with between 10 and
// 45 pictures, fewer than the clip's 50.
TEST(VideoEdit, RealMediaCutShortWritesWhatItHoldsAndCompletes) {
    std::ifstream whole(clip("rv10-ac3.rm"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    std::string source = homeFile("half.rm");
    std::ofstream(source, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    CVideoEdit edit;
    Recorder events;
    edit.SetListener(&events);
    useMpeg4V3AndMp3(edit);
    ASSERT_TRUE(edit.LoadRange(source, 0, 2, false)) << edit.LastError();
    std::string output = homeFile("half.avi");
    ASSERT_TRUE(edit.Write(output)) << edit.LastError();
    stepToTheEnd(edit);

    EXPECT_EQ(events.completions, 1);
    auto info = testsupport::probeMedia(output);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_NE(info.stream(StreamKind::Video), nullptr);
    EXPECT_GT(info.stream(StreamKind::Video)->frameCount, 10);
    EXPECT_LT(info.stream(StreamKind::Video)->frameCount, 45);
}

// Three writes refused by Write itself: an output folder that does not exist, an MPEG name while
// the V3 and MP3 compressors are chosen, and a range that starts past the clip's end. Each must
// leave an error containing the message, no write in progress, and no file.
TEST(VideoEdit, WritesThatCannotStartLeaveNoFile) {
    struct Case {
        const char* output;
        bool mpeg4V3;
        double begin, end;
        const char* message;
    } cases[] = {
        {"missing-folder/_1.avi", true, 0, 2, "cannot write"},
        {"_2.mpg", true, 0, 2, "cannot be stored in a mpeg file"},
        {"_3.avi", true, 2.5, 3, "holds nothing to write"}, // past the end of a 2 s clip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        CVideoEdit edit;
        if (c.mpeg4V3)
            useMpeg4V3AndMp3(edit);
        // The load result is not checked, so the refusal is judged at Write in every case.
        edit.LoadRange(clip("mpeg4-mp3.avi"), c.begin, c.end, false);
        std::string output = homeFile(c.output);
        EXPECT_FALSE(edit.Write(output));
        EXPECT_NE(edit.LastError().find(c.message), std::string::npos) << edit.LastError();
        EXPECT_FALSE(edit.IsWriting());
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

} // namespace
