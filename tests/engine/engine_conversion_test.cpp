// Conversions end to end: the ripper's movie and thumbnail vectors, synchronisation, picture
// work, and what bad input does. Outputs are read back with the media probe.
#include "engine/engine.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

using enginetest::CapturedMessages;
using enginetest::clip;
using enginetest::output;
using enginetest::run_engine;
using namespace testsupport;

namespace {

// The ripper's movie vector, with the figures of its default preset.
std::vector<std::string> movie_vector(const std::string& in, const std::string& out,
                                      const char* duration) {
    // The output path is pushed last, after every option.
    std::vector<std::string> args = {
        "-i",      in,    "-title", "M4V10001", "-f",   "psp",    "-r", "29.970030", "-fixaspect",
        "-aspect", "4:3", "-s",     "320X240",  "-vol", "100",    "-b", "768",       "-ac",
        "2",       "-ar", "48000",  "-ab",      "32",   "-muxvb", "768"};
    // A null duration leaves out "-t", so the whole input is converted.
    if (duration) {
        args.push_back("-t");
        args.push_back(duration);
    }
    args.push_back(out);
    return args;
}

// Reads a big-endian 32-bit value, so bytes 00 00 00 60 give 96. Four bytes must exist from at
// onward.
uint32_t read_be32(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
           (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

// The PSP keeps its title as UTF-16 text in one of its "uuid" atoms.
bool has_utf16_text(const Mp4File& atoms, const std::string& text) {
    // Builds big-endian UTF-16 by putting a zero byte before each character, so "M4" becomes
    // "\0M\04". This only holds for ASCII text. Every uuid atom's payload is searched, and the
    // first match is enough.
    std::string wide;
    for (char ch : text) {
        wide += '\0';
        wide += ch;
    }
    for (const Mp4Atom* uuid : atoms.findAll("uuid")) {
        if (std::string(uuid->payload.begin(), uuid->payload.end()).find(wide) != std::string::npos)
            return true;
    }
    return false;
}

TEST(RipperVectors, MovieVectorWritesAPspMovie) {
    std::string out = output("M4V10001.MP4");
    CapturedMessages captured;
    ASSERT_EQ(run_engine(movie_vector(clip("dvd-ntsc.mpg"), out, "3.00")), ENGINE_RESULT_DONE)
        << captured.errors();

    Mp4File atoms = readMp4Atoms(out);
    ASSERT_TRUE(atoms.ok) << atoms.error;
    EXPECT_EQ(atoms.majorBrand(), "MSNV");
    // Any uuid atom whose payload contains "VPRF" counts as the profile atom.
    bool has_profile = false;
    for (const Mp4Atom* uuid : atoms.findAll("uuid"))
        has_profile |= std::string(uuid->payload.begin(), uuid->payload.end()).find("VPRF") !=
                       std::string::npos;
    EXPECT_TRUE(has_profile) << "no profile atom with a video profile";

    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_TRUE(has_utf16_text(atoms, "M4V10001")) << "no title in the PSP metadata";
    const StreamInfo* video = info.stream(StreamKind::Video);
    const StreamInfo* audio = info.stream(StreamKind::Audio);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->codec, "mpeg4");
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    EXPECT_NEAR(video->frameRate, 29.97, 0.01);
    // Three seconds at 29.97 pictures per second is about 90 pictures. The duration may be off by
    // at most one frame, plus a millisecond of rounding.
    EXPECT_NEAR(video->frameCount, 90, 1);
    EXPECT_NEAR(video->duration, 3.0, 1 / 29.97 + 1e-3);
    EXPECT_EQ(audio->codec, "aac");
    EXPECT_EQ(audio->sampleRate, 48000);
    EXPECT_EQ(audio->channels, 2);
    EXPECT_NEAR(audio->duration, 3.0, 0.05);

    // Indices 0 and 2 in the first three pictures show the movie starts at the input's first
    // picture with no repeat or drop.
    std::vector<int> indices = readFrameIndices(out, 3);
    ASSERT_EQ(indices.size(), 3u);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[2], 2);
    EXPECT_NE(captured.errors().find("bench: utime="), std::string::npos);
}

TEST(RipperVectors, ProfileAtomCarriesTheMuxBitrates) {
    std::string out = output("tags.mp4");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i",     clip("audio-late.mpg"),
                          "-f",     "psp",
                          "-s",     "320x240",
                          "-b",     "1000",
                          "-muxvb", "600",
                          "-muxab", "96",
                          "-ab",    "64",
                          "-ac",    "2",
                          "-ar",    "48000",
                          "-t",     "1",
                          out}),
              ENGINE_RESULT_DONE);
    Mp4File atoms = readMp4Atoms(out);
    ASSERT_TRUE(atoms.ok);
    // When several uuid atoms carry "VPRF", the loop leaves the last one in profile.
    const Mp4Atom* profile = nullptr;
    for (const Mp4Atom* uuid : atoms.findAll("uuid")) {
        std::string text(uuid->payload.begin(), uuid->payload.end());
        if (text.find("VPRF") != std::string::npos)
            profile = uuid;
    }
    ASSERT_NE(profile, nullptr);
    std::string text(profile->payload.begin(), profile->payload.end());
    // vprf needs no npos check, because profile was chosen for containing "VPRF".
    size_t aprf = text.find("APRF"), vprf = text.find("VPRF");
    ASSERT_NE(aprf, std::string::npos);
    // After each profile's type: flags, track, codec, codec details, 0, then the bitrate.
    EXPECT_EQ(read_be32(profile->payload, aprf + 24), 96u);
    EXPECT_EQ(read_be32(profile->payload, vprf + 24), 600u);
}

TEST(RipperVectors, ThumbnailVectorWritesOneBaselineJpeg) {
    std::string out = output("M4V10001.THM");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i", clip("dvd-ntsc.mpg"), "-r", "29.970030", "-an", "-vframes", "1",
                          "-s", "160X120", "-f", "singlejpeg", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    JpegSize size = readJpegSize(out);
    ASSERT_TRUE(size.ok) << size.error;
    EXPECT_EQ(size.width, 160);
    EXPECT_EQ(size.height, 120);
    // Up to two pictures are asked for, but only one may come back, and it must be the input's
    // first.
    std::vector<int> indices = readFrameIndices(out, 2);
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_EQ(indices[0], 0);
}

// Seconds from the start of the output to the input's first picture: one frame before the
// second picture shows (the first may be repeated to fill a gap before it).
double first_picture_time(const std::string& path, double rate) {
    // Up to 120 pictures are read; if index 1 never appears among them, -1 is returned. For
    // example, indices 0, 0, 0, 1 give (3 - 1) / 29.97 ≈ 0.067 s.
    std::vector<int> indices = readFrameIndices(path, 120);
    for (size_t i = 0; i < indices.size(); i++) {
        if (indices[i] == 1)
            return (static_cast<double>(i) - 1) / rate;
    }
    return -1;
}

// Seconds from the start of the output audio to where the tone begins.
double tone_onset(const std::string& path) {
    // Steps through the first 2 s in 10 ms windows and returns the start of the first window whose
    // rms passes 0.1; -1 means no tone was found.
    for (double t = 0; t < 2.0; t += 0.01) {
        ToneReading reading = estimateTone(path, 0, t, 0.01);
        if (reading.ok && reading.rms > 0.1)
            return t;
    }
    return -1;
}

TEST(Synchronisation, LateAndEarlyAudioStayInStepWithThePicture) {
    struct Case {
        const char* clip;
        double audio_minus_picture; // in the input
    };
    // A positive audio_minus_picture means the sound starts after the picture in the input, and
    // the output must keep that offset.
    for (Case c : {Case{"audio-late.mpg", 0.5}, Case{"audio-early.mpg", -0.5}}) {
        std::string out = output(std::string("sync-") + c.clip + ".mp4");
        CapturedMessages captured;
        ASSERT_EQ(run_engine({"-i", clip(c.clip), "-f", "psp", "-r", "30000/1001", "-s", "320x240",
                              "-ac", "2", "-ar", "48000", out}),
                  ENGINE_RESULT_DONE)
            << captured.errors();
        double picture = first_picture_time(out, 30000.0 / 1001);
        double onset = tone_onset(out);
        ASSERT_GE(picture, 0) << c.clip;
        ASSERT_GE(onset, 0) << c.clip;
        // The tolerance covers one picture for first_picture_time, one 10 ms window for
        // tone_onset, and a millisecond for rounding.
        EXPECT_NEAR(onset - picture, c.audio_minus_picture, 1 / 29.97 + 0.011) << c.clip;
    }
}

TEST(Synchronisation, TwentyFiveToNtscRateRepeatsAboutOneFrameInFive) {
    std::string out = output("rate.mp4");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-v", "2", "-i", clip("pal-25fps.mpg"), "-an", "-r", "30000/1001", "-s",
                          "352x288", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok);
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    // 4 s of 25 pictures become about 4 s of 29.97.
    EXPECT_NEAR(video->frameCount, 120, 2);
    std::vector<int> indices = readFrameIndices(out, 30);
    int repeats = 0;
    // Each index equal to the one before it is a repeated picture. Thirty output pictures at 29.97
    // per second span about 1.001 s, which is about 25 input pictures, so about 5 of the 30 are
    // repeats.
    for (size_t i = 1; i < indices.size(); i++)
        repeats += indices[i] == indices[i - 1];
    EXPECT_NEAR(repeats, 5, 1);
}

TEST(PictureWork, FixAspectBandsArePaintedWithThePadColour) {
    std::string out = output("bands.mp4");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i", clip("dvd-ntsc.mpg"), "-an", "-vframes", "5", "-fixaspect",
                          "-padcolor", "FF0000", "-s", "480X272", out}),
              ENGINE_RESULT_DONE);
    // The 4:3 picture (720x480 at 8:9) in square pixels: 362 of 480, bands 58 and 60.
    EXPECT_NE(captured.errors().find("Frame width = 362 , height = 272\n"), std::string::npos);
    // Below, (10, 136) is a point inside the left band and (240, 20) a point inside the picture. A
    // U value near 128 at the picture point shows the band colour does not reach into the picture.
    MediaInfo info = probeMedia(out);
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 480);
    EXPECT_EQ(video->height, 272);
    // FF0000 is Y 76, U 85, V 255; the left band is 36 pixels wide.
    enginetest::Yuv band = enginetest::first_picture_pixel(out, 10, 136);
    EXPECT_NEAR(band.y, 76, 8);
    EXPECT_NEAR(band.u, 85, 8);
    EXPECT_NEAR(band.v, 255, 8);
    enginetest::Yuv picture = enginetest::first_picture_pixel(out, 240, 20);
    EXPECT_NEAR(picture.u, 128, 8);
    std::vector<int> indices = readFrameIndices(out, 1);
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_EQ(indices[0], 0);
}

// Inputs whose pixels are not square keep their displayed shape, whatever the order of the
// size and aspect options; an "-aspect" is the display shape of the whole frame.
TEST(PictureWork, FittedPictureKeepsTheInputsDisplayedShape) {
    struct Case {
        const char* clip;
        std::vector<std::string> options;
        double shape;        // of the input, as displayed
        double frameDisplay; // of the whole output frame
    } cases[] = {
        {"pal-16x11.avi", {"-fixaspect", "-aspect", "16:9", "-s", "320X240"}, 20.0 / 11, 16.0 / 9},
        {"pal-16x11.avi", {"-fixaspect", "-s", "320x240"}, 20.0 / 11, 4.0 / 3},
        {"h264-1440x1080.mp4",
         {"-fixaspect", "-s", "320x240", "-aspect", "4:3"},
         16.0 / 9,
         4.0 / 3},
        {"h264-1440x1080.mp4",
         {"-fixaspect", "-s", "320x240", "-aspect", "16:9"},
         16.0 / 9,
         16.0 / 9},
        {"h264-1440x1080.mp4", {"-s", "320x240"}, 16.0 / 9, 16.0 / 9},
        {"square-1280x720.mp4", {"-fixaspect", "-s", "480x272"}, 16.0 / 9, 480.0 / 272},
        // Grey to its edges, without the white frame.
        {"dvd-ntsc.mpg", {"-fixaspect", "-aspect", "16:9", "-s", "176x120"}, 4.0 / 3, 16.0 / 9},
    };
    int n = 0;
    // Each case writes to its own numbered file, so a failure's trace names the case it came from.
    for (const Case& c : cases) {
        std::string out = output("shape-" + std::to_string(n++) + ".mp4");
        // A single picture with no sound is enough to measure the shape.
        std::vector<std::string> args = {"-i", clip(c.clip), "-an", "-vframes", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(out);
        SCOPED_TRACE(out);
        CapturedMessages captured;
        ASSERT_EQ(run_engine(args), ENGINE_RESULT_DONE) << captured.errors();
        ActivePicture picture = measureActivePicture(out);
        ASSERT_TRUE(picture.ok) << picture.error;
        // The DVD clip is exempt from the white-edge check, as its own comment notes.
        EXPECT_TRUE(picture.edgesWhite || c.clip == std::string("dvd-ntsc.mpg"));
        EXPECT_NEAR(picture.displayShape() / c.shape, 1.0, 0.03)
            << picture.width << "x" << picture.height << " at " << picture.sampleAspect;
        // For h264-1440x1080 in a 320x240 frame, "-aspect 4:3" gives square pixels with the 16:9
        // picture in bands, while "-aspect 16:9" gives a sample aspect of 4/3, with which the
        // picture fills the frame. square-1280x720 with no -aspect keeps square pixels, so the
        // frame displays at 480/272.
        EXPECT_NEAR(picture.frameWidth * picture.sampleAspect / picture.frameHeight /
                        c.frameDisplay,
                    1.0, 0.01);
    }
}

// Cropping 16 rows from top and bottom leaves 448 of the 480 rows, which are scaled to 224, and 8
// rows of padding above and below make 240.
TEST(PictureWork, CropAndResizeStillShowThePattern) {
    std::string out = output("crop.avi");
    CapturedMessages captured;
    ASSERT_EQ(
        run_engine({"-i", clip("dvd-ntsc.mpg"), "-an", "-vframes", "10", "-croptop", "16",
                    "-cropbottom", "16", "-s", "352x224", "-padtop", "8", "-padbottom", "8", out}),
        ENGINE_RESULT_DONE)
        << captured.errors();
    MediaInfo info = probeMedia(out);
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 352);
    EXPECT_EQ(video->height, 240);
    std::vector<int> indices = readFrameIndices(out, 10);
    ASSERT_EQ(indices.size(), 10u);
    // The tenth picture being index 9 shows none were dropped or repeated after cropping and
    // padding.
    EXPECT_EQ(indices[9], 9);
}

// Deinterlacing must not drop, double or reorder pictures: the six outputs are indices 0 to 5.
TEST(PictureWork, DeinterlacedPicturesKeepTheirOrder) {
    std::string out = output("deinterlaced.avi");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i", clip("dvd-ntsc.mpg"), "-an", "-vframes", "6", "-deinterlace", "-s",
                          "360x240", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    std::vector<int> indices = readFrameIndices(out, 6);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Audio, VolumeAndResamplingToMono) {
    std::string out = output("quiet.mp4");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i", clip("mpeg4-aac.mp4"), "-vn", "-vol", "50", "-ac", "1", "-ar",
                          "22050", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    ToneReading reading = estimateTone(out, 0, 0.3, 1.0);
    ASSERT_TRUE(reading.ok) << reading.error;
    EXPECT_EQ(reading.sampleRate, 22050);
    EXPECT_NEAR(reading.frequency, 440, 5);
    // A sine's rms is its peak over √2, so a 0.5 peak halved by -vol 50 gives 0.25 / √2 ≈ 0.177.
    EXPECT_NEAR(reading.rms, 0.5 * 0.5 / std::sqrt(2.0), 0.03);
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.stream(StreamKind::Audio));
    EXPECT_EQ(info.stream(StreamKind::Audio)->channels, 1);
    EXPECT_EQ(info.count(StreamKind::Video), 0);
}

TEST(Audio, SixChannelAc3IsMixedDownByItsDecoder) {
    std::string out = output("downmix.mp4");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i", clip("ac3-6ch.mpg"), "-vn", "-ac", "2", "-ar", "48000", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    // The log must not report a change of audio rate during the downmix.
    EXPECT_EQ(captured.errors().find("Changed audio rate"), std::string::npos);
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.stream(StreamKind::Audio));
    EXPECT_EQ(info.stream(StreamKind::Audio)->channels, 2);
    ToneReading reading = estimateTone(out, 0, 0.5, 1.0);
    ASSERT_TRUE(reading.ok) << reading.error;
    EXPECT_NEAR(reading.frequency, 440, 5);
}

// The sizes of the audio packets of `path`, read with the library's reader.
std::vector<int> audio_packet_sizes(const std::string& path) {
    // An unreadable file gives an empty list. With no audio stream, av_find_best_stream returns a
    // negative value that no packet's stream index matches, which also gives an empty list.
    std::vector<int> sizes;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return sizes;
    int audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        if (packet->stream_index == audio)
            sizes.push_back(packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return sizes;
}

TEST(Audio, AmrNbIn3gpAtTheModeNearestToTheBitRate) {
    struct Case {
        const char* bit_rate; // -ab
        int frame_bytes;      // 20 ms of the chosen mode, with its table-of-contents byte
    };
    // Each AMR-NB frame is 20 ms plus one table-of-contents byte. At 4.75 kbit/s that is 95 bits,
    // which fills 12 bytes, so 13 in all. "8" takes the nearest mode of 7.95 kbit/s: 159 bits, 20
    // bytes, 21 in all. 12.2 kbit/s is 244 bits, 31 bytes, 32 in all.
    for (Case c : {Case{"4.75", 13}, Case{"8", 21}, Case{"12.2", 32}}) {
        SCOPED_TRACE(c.bit_rate);
        std::string out = output(std::string("amr-") + c.bit_rate + ".3gp");
        CapturedMessages captured;
        ASSERT_EQ(run_engine({"-i", clip("mpeg4-aac.mp4"), "-f", "3gp", "-vcodec", "h263", "-s",
                              "176x144", "-acodec", "amr_nb", "-ar", "8000", "-ac", "1", "-ab",
                              c.bit_rate, out}),
                  ENGINE_RESULT_DONE)
            << captured.errors();
        MediaInfo info = probeMedia(out);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_NE(info.container.find("3gp"), std::string::npos);
        ASSERT_TRUE(info.stream(StreamKind::Video));
        EXPECT_EQ(info.stream(StreamKind::Video)->codec, "h263");
        const StreamInfo* audio = info.stream(StreamKind::Audio);
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->codec, "amr_nb");
        EXPECT_EQ(audio->sampleRate, 8000);
        EXPECT_EQ(audio->channels, 1);
        std::vector<int> sizes = audio_packet_sizes(out);
        EXPECT_NEAR(static_cast<double>(sizes.size()), 100, 1); // 2 s in 20 ms frames
        // Every packet must be exactly one frame of the chosen mode; the ASSERT stops at the first
        // packet that is not.
        for (int size : sizes)
            ASSERT_EQ(size, c.frame_bytes);
        ToneReading reading = estimateTone(out, 0, 0.3, 1.0);
        ASSERT_TRUE(reading.ok) << reading.error;
        EXPECT_NEAR(reading.frequency, 440, 10);
    }
}

// Two refused formats are tried: 22050 Hz mono and 8000 Hz stereo. The engine's result is ignored,
// and only the refusal message is checked.
TEST(Audio, AmrNbTakesOnly8000HzMono) {
    for (std::vector<std::string> format : {std::vector<std::string>{"-ar", "22050", "-ac", "1"},
                                            std::vector<std::string>{"-ar", "8000", "-ac", "2"}}) {
        std::vector<std::string> args = {"-i",      clip("mpeg4-aac.mp4"), "-vn", "-f", "3gp",
                                         "-acodec", "libopencore_amrnb"};
        args.insert(args.end(), format.begin(), format.end());
        args.push_back(output("refused.3gp"));
        CapturedMessages captured;
        run_engine(args);
        EXPECT_NE(captured.errors().find("A>AMR-NB needs"), std::string::npos) << captured.errors();
    }
}

// A movie that must carry sound gets a silent track as long as its pictures when the input has
// none, whole or cut; with -an, or an input with sound, nothing changes.
TEST(Streams, SilentAudioFillsAMovieWithoutSound) {
    // Output paths are computed once here, and each case's output is its last argument.
    struct Case {
        std::vector<std::string> args;
        double seconds; // of the pictures; 0: no sound track expected
    } cases[] = {
        {{"-i", clip("no-audio.mpg"), "-f", "psp", "-acodec", "aac", "-ar", "24000", "-ac", "2",
          "-silentaudio", output("silent.mp4")},
         2.0},
        {{"-i", clip("no-audio.mpg"), "-t", "1.5", "-f", "avi", "-acodec", "libmp3lame",
          "-silentaudio", output("silent.avi")},
         1.5},
        {{"-i", clip("no-audio.mpg"), "-an", "-silentaudio", output("none.avi")}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run_engine(c.args), ENGINE_RESULT_DONE) << c.args.back();
        MediaInfo info = probeMedia(c.args.back());
        ASSERT_TRUE(info.ok) << info.error;
        const StreamInfo* audio = info.stream(StreamKind::Audio);
        // A case with seconds of 0 expects no sound track and skips the length and silence checks.
        if (c.seconds == 0) {
            EXPECT_EQ(audio, nullptr);
            continue;
        }
        ASSERT_NE(audio, nullptr) << c.args.back();
        EXPECT_NEAR(audio->duration, c.seconds, 0.1) << c.args.back();
        // An rms under 0.001 is taken as silence, and the picture track must last as long as the
        // sound.
        EXPECT_LT(estimateTone(c.args.back()).rms, 0.001) << "silence";
        EXPECT_NEAR(info.stream(StreamKind::Video)->duration, c.seconds, 0.1);
    }
}

// The players of H.264 and MPEG-4 take 4:2:0 pictures only, whatever the source's chroma.
TEST(PictureWork, H264AndMpeg4AreCodedAs420) {
    // The source is 4:2:2 MJPEG, so a 4:2:0 result shows that the chroma was converted for each
    // encoder.
    for (const char* codec : {"libx264", "mpeg4"}) {
        std::string out = output(std::string("mjpeg422-") + codec + ".mp4");
        ASSERT_EQ(run_engine({"-i", clip("mjpeg-422.mov"), "-vcodec", codec, "-vprofile",
                              codec == std::string("libx264") ? "66" : "0", out}),
                  ENGINE_RESULT_DONE);
        MediaInfo info = probeMedia(out);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_EQ(info.stream(StreamKind::Video)->pixelFormat, "yuv420p") << codec;
    }
}

TEST(Streams, CopyMapsAndSecondInput) {
    std::string out = output("copy.avi");
    CapturedMessages captured;
    // "-map 0:2" takes stream 2 of the first input alone; with -vn and a copied codec, the 880 Hz
    // tone identifies that stream in the output.
    ASSERT_EQ(
        run_engine({"-i", clip("two-audio.mpg"), "-map", "0:2", "-vn", "-acodec", "copy", out}),
        ENGINE_RESULT_DONE)
        << captured.errors();
    ToneReading reading = estimateTone(out, 0, 0.5, 1.0);
    ASSERT_TRUE(reading.ok) << reading.error;
    EXPECT_NEAR(reading.frequency, 880, 10);
}

TEST(Options, SeekBeforeTheInputStartsThereAndFrameLimitStops) {
    std::string out = output("seek.avi");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-ss", "1", "-i", clip("mpeg4-aac.mp4"), "-an", "-vframes", "5", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    std::vector<int> indices = readFrameIndices(out, 10);
    ASSERT_EQ(indices.size(), 5u);
    // The seek lands on the picture at 1 s or the key picture just before it.
    EXPECT_NEAR(indices[0], 25, 1);
    // After the seek, five consecutive indices show that the frame limit stops exactly at five.
    EXPECT_EQ(indices[4], indices[0] + 4);
}

TEST(Options, DvdTargetGuessesPalFromTheInput) {
    std::string out = output("target.mpg");
    CapturedMessages captured;
    ASSERT_EQ(run_engine({"-i", clip("pal-25fps.mpg"), "-target", "dvd", "-t", "1", out}),
              ENGINE_RESULT_DONE)
        << captured.errors();
    // Only the frame rate of the input can lead the engine to PAL here, and the 720x576 size
    // confirms that choice.
    EXPECT_NE(captured.errors().find("Assuming PAL for target.\n"), std::string::npos);
    MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    const StreamInfo* audio = info.stream(StreamKind::Audio);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->codec, "mpeg2video");
    EXPECT_EQ(video->width, 720);
    EXPECT_EQ(video->height, 576);
    EXPECT_EQ(audio->codec, "ac3");
    EXPECT_EQ(audio->sampleRate, 48000);
}

TEST(Options, FirstPassLogAndVideoStatisticsFiles) {
    std::filesystem::path folder = std::filesystem::path(testHome()) / "passes";
    std::filesystem::create_directories(folder);
    std::filesystem::path previous = std::filesystem::current_path();
    // The working folder is changed so that the pass log and statistics files land in folder. It
    // is restored straight after the two runs, before any check, so a failing check cannot leave
    // later tests in this folder.
    std::filesystem::current_path(folder);
    CapturedMessages captured;
    int first =
        run_engine({"-i", clip("no-audio.mpg"), "-pass", "1", "-vstats", "-psnr", "pass1.avi"});
    int second = run_engine({"-i", clip("no-audio.mpg"), "-pass", "2", "pass2.avi"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(first, ENGINE_RESULT_DONE) << captured.errors();
    EXPECT_EQ(second, ENGINE_RESULT_DONE) << captured.errors();
    // The second run reads "ffmpeg2pass-0.log" from the first run, and the check looks for a line
    // naming input 0 and output 0 in it.
    std::ifstream log(folder / "ffmpeg2pass-0.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("in:0 out:0"), std::string::npos) << text.substr(0, 200);
    bool statistics = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("vstats_", 0) == 0) {
            std::ifstream in(entry.path());
            std::string line;
            std::getline(in, line);
            // Every file starting with "vstats_" is checked. statistics keeps the result for the
            // last such file, and stays false if there is none.
            statistics = line.rfind("frame=     1 q= ", 0) == 0 &&
                         line.find(" PSNR= ") != std::string::npos &&
                         line.find(" type= I") != std::string::npos;
            EXPECT_TRUE(statistics) << line;
        }
    }
    EXPECT_TRUE(statistics);
    EXPECT_TRUE(probeMedia((folder / "pass2.avi").string()).ok);
}

TEST(BadInput, MoreThanTwentyInputsAreRefused) {
    std::vector<std::string> args = {"-v", "-1"};
    // 21 inputs is one more than the limit of 20 named in the expected message.
    for (int i = 0; i < 21; i++)
        args.insert(args.end(), {"-i", clip("no-audio.mpg")});
    args.push_back(output("many.avi"));
    CapturedMessages captured;
    EXPECT_EQ(run_engine(args), ENGINE_RESULT_EXIT);
    EXPECT_NE(captured.errors().find("A>Too many input files (at most 20)\n"), std::string::npos);
    // A refused run must not create its output file.
    EXPECT_FALSE(std::filesystem::exists(output("many.avi")));
}

TEST(BadInput, UnreadableFilesGiveTheirMessageAndNoConversion) {
    std::string empty = output("empty.mpg");
    // Creates a zero-byte file.
    std::ofstream(empty).close();
    std::string truncated = output("truncated.mp4");
    {
        std::ifstream in(clip("mpeg4-aac.mp4"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The truncated copy keeps only the first 600 bytes of a valid MP4, so the clip must be
        // longer than that.
        std::ofstream(truncated, std::ios::binary).write(bytes.data(), 600);
    }
    // Each unreadable file gives its own message prefixed with its path, followed by the message
    // that no input is left, and ends with ENGINE_RESULT_NO_FILES.
    for (const std::string& in : {empty, truncated}) {
        CapturedMessages captured;
        EXPECT_EQ(run_engine({"-i", in, output("never.mp4")}), ENGINE_RESULT_NO_FILES) << in;
        EXPECT_NE(captured.errors().find("A>" + in + ": "), std::string::npos) << captured.errors();
        EXPECT_NE(captured.errors().find("A>Must supply at least one input file\n"),
                  std::string::npos);
    }
}

// Each run gets its own CapturedMessages; the braces end the first before the second is created.
TEST(BadInput, PspWithoutAudioAndUnwritableFolder) {
    {
        CapturedMessages captured;
        EXPECT_EQ(run_engine({"-i", clip("no-audio.mpg"), "-f", "psp", output("noaudio.mp4")}),
                  ENGINE_RESULT_FAILED);
        EXPECT_NE(captured.errors().find("A>Could not write header for output file #0"),
                  std::string::npos)
            << captured.errors();
    }
    CapturedMessages captured;
    // A folder that does not exist ends the run with ENGINE_RESULT_EXIT, not ENGINE_RESULT_FAILED,
    // and the message names the path that could not be opened.
    EXPECT_EQ(run_engine({"-i", clip("no-audio.mpg"), "/nonexistent-folder/out.mp4"}),
              ENGINE_RESULT_EXIT);
    EXPECT_NE(captured.errors().find("A>Could not open '/nonexistent-folder/out.mp4'\n"),
              std::string::npos);
}

} // namespace
