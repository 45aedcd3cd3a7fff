// The command line: validated options, picture geometry, value parsing, maps, stops.
#include "engine/engine.h"
#include "engine/engine_test_hook.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <array>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

using engine::testing::parsed_settings;
using engine::testing::parsed_state;
using enginetest::CapturedMessages;
using enginetest::parse_engine;
using enginetest::run_engine;

namespace {

// One refused command line: the arguments handed to the engine, the text its error output must
// begin with, and the result code the run must end with.
struct RefusedCase {
    std::vector<std::string> args;
    const char* message;
    int result;
};

class RefusedOption : public ::testing::TestWithParam<RefusedCase> {};

// Only the start of the captured error text is compared, so a message followed by more output
// still matches, such as the version banner that begins a longer listing. The full text is printed
// on failure.
TEST_P(RefusedOption, PrintsItsMessageAndEndsWithItsResult) {
    CapturedMessages captured;
    const RefusedCase& c = GetParam();
    EXPECT_EQ(run_engine(c.args), c.result);
    EXPECT_EQ(captured.errors().substr(0, strlen(c.message)), c.message) << captured.errors();
}

// Most refusals end with the exit result. The ones tied to an input or output file, a format, the
// frame rate, the image format or an empty command line end with the no-files result instead, as
// the table below shows.
constexpr int kExit = ENGINE_RESULT_EXIT;
constexpr int kNoFiles = ENGINE_RESULT_NO_FILES;
// Both range messages are shared by several cases. The crops together must leave part of the
// frame, so a top crop of 64 on a 64-high frame is refused the same way as 32 top plus 32 bottom.
const char* const kVerticalRange = "A>Vertical crop dimensions are outside the range of the "
                                   "original image.\nRemember to crop first and scale second.\n";
const char* const kHorizontalRange = "A>Horizontal crop dimensions are outside the range of the "
                                     "original image.\nRemember to crop first and scale second.\n";

// Crop and pad sizes must be non-negative and even. Each numeric codec option has an inclusive
// range that its message quotes. Lookups of codecs, formats, targets and image formats quote the
// unknown text. The help, version and format-list options also end with the exit result, though
// nothing is wrong.
INSTANTIATE_TEST_SUITE_P(
    ValidatedOptions, RefusedOption,
    ::testing::Values(
        RefusedCase{{"-croptop", "-2"}, "A>Incorrect top crop size\n", kExit},
        RefusedCase{{"-cropbottom", "-2"}, "A>Incorrect bottom crop size\n", kExit},
        RefusedCase{
            {"-s", "64x64", "-croptop", "3"}, "A>Top crop size must be a multiple of 2\n", kExit},
        RefusedCase{{"-s", "64x64", "-cropbottom", "5"},
                    "A>Bottom crop size must be a multiple of 2\n",
                    kExit},
        RefusedCase{{"-s", "64x64", "-croptop", "64"}, kVerticalRange, kExit},
        RefusedCase{{"-s", "64x64", "-croptop", "32", "-cropbottom", "32"}, kVerticalRange, kExit},
        RefusedCase{{"-cropleft", "-2"}, "A>Incorrect left crop size\n", kExit},
        RefusedCase{{"-cropright", "-4"}, "A>Incorrect right crop size\n", kExit},
        RefusedCase{
            {"-s", "64x64", "-cropleft", "1"}, "A>Left crop size must be a multiple of 2\n", kExit},
        RefusedCase{{"-s", "64x64", "-cropright", "3"},
                    "A>Right crop size must be a multiple of 2\n",
                    kExit},
        RefusedCase{{"-s", "64x64", "-cropright", "64"}, kHorizontalRange, kExit},
        RefusedCase{{"-padtop", "-2"}, "A>Incorrect top pad size\n", kExit},
        RefusedCase{{"-padbottom", "-2"}, "A>Incorrect bottom pad size\n", kExit},
        RefusedCase{{"-padleft", "-2"}, "A>Incorrect left pad size\n", kExit},
        RefusedCase{{"-padright", "-2"}, "A>Incorrect right pad size\n", kExit},
        RefusedCase{{"-padtop", "3"}, "A>Top pad size must be a multiple of 2\n", kExit},
        RefusedCase{{"-padbottom", "3"}, "A>Bottom pad size must be a multiple of 2\n", kExit},
        RefusedCase{{"-padleft", "3"}, "A>Left pad size must be a multiple of 2\n", kExit},
        RefusedCase{{"-padright", "3"}, "A>Right pad size must be a multiple of 2\n", kExit},
        RefusedCase{{"-qscale", "0.001"}, "A>qscale must be >= 0.01 and <= 255\n", kExit},
        RefusedCase{{"-qscale", "256"}, "A>qscale must be >= 0.01 and <= 255\n", kExit},
        RefusedCase{{"-qsquish", "-1"}, "A>qsquish must be >= 0.0 and <= 99.0\n", kExit},
        RefusedCase{{"-qsquish", "99.5"}, "A>qsquish must be >= 0.0 and <= 99.0\n", kExit},
        RefusedCase{{"-qmin", "0"}, "A>qmin must be >= 1 and <= 31\n", kExit},
        RefusedCase{{"-qmax", "32"}, "A>qmax must be >= 1 and <= 31\n", kExit},
        RefusedCase{{"-qdiff", "0"}, "A>qdiff must be >= 1 and <= 31\n", kExit},
        RefusedCase{{"-mblmin", "0"}, "A>mblmin must be >= 1 and <= 277\n", kExit},
        RefusedCase{{"-mblmax", "278"}, "A>mblmax must be >= 1 and <= 277\n", kExit},
        RefusedCase{{"-lelim", "-100"}, "A>lelim must be >= -99 and <= 99\n", kExit},
        RefusedCase{{"-celim", "100"}, "A>celim must be >= -99 and <= 99\n", kExit},
        RefusedCase{{"-bf", "9"},
                    "\nA>Cannot have more than 8 B frames, increase FF_MAX_B_FRAMES.\n",
                    kExit},
        RefusedCase{{"-bf", "0"}, "\nA>Number of B frames must be higher than 0\n", kExit},
        RefusedCase{{"-pass", "3"}, "A>pass number can be only 1 or 2\n", kExit},
        RefusedCase{{"-threads", "17"}, "A>threads must be >= 1 and <= 16\n", kExit},
        RefusedCase{{"-threads", "100000"}, "A>threads must be >= 1 and <= 16\n", kExit},
        RefusedCase{{"-threads", "0"}, "A>threads must be >= 1 and <= 16\n", kExit},
        RefusedCase{{"-img", "tiffany"}, "A>Unknown image format: 'tiffany'\n", kNoFiles},
        RefusedCase{{"-s", "481x272"}, "A>Frame size must be a multiple of 2\n", kExit},
        RefusedCase{{"-s", "wide"}, "A>Incorrect frame size\n", kExit},
        RefusedCase{{"-aspect", "0:9"}, "A>Incorrect aspect ratio specification.\n", kExit},
        RefusedCase{{"-aspect", "abc"}, "A>Incorrect aspect ratio specification.\n", kExit},
        RefusedCase{{"-r", "fast"}, "A>Incorrect frame rate\n", kNoFiles},
        RefusedCase{
            {"-f", "nosuchformat"}, "A>Unknown input or output format: nosuchformat\n", kNoFiles},
        RefusedCase{{"-vcodec", "nosuchcodec"}, "A>Unknown video codec 'nosuchcodec'\n", kExit},
        RefusedCase{{"-acodec", "mpeg4"}, "A>Unknown audio codec 'mpeg4'\n", kExit},
        RefusedCase{{"-me", "hex"}, "A>Unknown motion estimation method 'hex'\n", kExit},
        RefusedCase{{"-r", "10", "-target", "dvd"},
                    "A>Could not determine norm (PAL/NTSC/NTSC-Film) for target.\n",
                    kExit},
        RefusedCase{{"-target", "pal-laserdisc"}, "A>Unknown target: pal-laserdisc\n", kExit},
        RefusedCase{{"-h"}, "dravik-engine version", kExit},
        RefusedCase{{"-version"}, "dravik-engine version", kExit},
        RefusedCase{{"-L"}, "dravik-engine version", kExit},
        RefusedCase{{"-formats"}, "File formats:\n", kExit},
        RefusedCase{{}, "A>Must supply at least one output file\n", kNoFiles},
        RefusedCase{
            {"-bogus", "out.mp4"}, "A>dravik-engine: unrecognized option '-bogus'\n", kNoFiles},
        RefusedCase{
            {"-title"}, "A>dravik-engine: missing argument for option '-title'\n", kNoFiles},
        RefusedCase{{"out.nosuchextension"},
                    "A>Unable for find a suitable output format for 'out.nosuchextension'\n",
                    kExit},
        RefusedCase{{"-i", "/nonexistent/input.mpg"},
                    "A>/nonexistent/input.mpg: Error while "
                    "opening file\n",
                    kNoFiles}));

// The 720x480 source (3:2) is narrower than a 480x272 frame, so the height is kept and the width
// becomes 272 * 720 / 480 = 408. The 72 columns left over are split into two even side bands of
// 36.
TEST(FrameSize, FixAspectFitsTheWiderPictureWithSideBands) {
    CapturedMessages captured;
    // Only a size given after -fixaspect is fitted. The first -s gives the source shape that the
    // fit keeps.
    ASSERT_EQ(parse_engine({"-s", "720x480", "-fixaspect", "-s", "480X272"}), 0);
    const engine::Settings& s = parsed_settings();
    EXPECT_EQ(s.frame_width, 408);
    EXPECT_EQ(s.frame_height, 272);
    EXPECT_EQ(s.pad_left, 36);
    EXPECT_EQ(s.pad_right, 36);
    EXPECT_EQ(s.pad_top, 0);
    EXPECT_EQ(s.pad_bottom, 0);
    EXPECT_EQ(captured.errors(), "Frame width = 408 , height = 272\n");
}

TEST(FrameSize, FixAspectSplitsAnOddBandTotalSmallerSideFirst) {
    CapturedMessages captured;
    // 640x360 into 320x250: picture height 180, bands total 70 -> 34 top, 36 bottom.
    ASSERT_EQ(parse_engine({"-s", "640x360", "-fixaspect", "-s", "320x250"}), 0);
    const engine::Settings& s = parsed_settings();
    EXPECT_EQ(s.frame_width, 320);
    EXPECT_EQ(s.frame_height, 180);
    // Half of the 70 spare rows is 35, which is odd, so the top takes the even 34 below it and the
    // bottom takes the remaining 36.
    EXPECT_EQ(s.pad_top, 34);
    EXPECT_EQ(s.pad_bottom, 36);
    EXPECT_EQ(captured.errors(),
              "Frame width = 320 , Frame height = 180 ,pad top = 34 ,pad bottom = 36\n");
}

// A -fixaspect after the last -s has nothing left to fit. Both command lines therefore end with
// the size exactly as typed and with no bands.
TEST(FrameSize, WithoutFixAspectOrWithItAfterTheSizeIsTakenAsGiven) {
    for (auto args : {std::initializer_list<std::string>{"-s", "720x480", "-s", "480X272"},
                      {"-s", "720x480", "-s", "480X272", "-fixaspect"}}) {
        ASSERT_EQ(parse_engine(args), 0);
        EXPECT_EQ(parsed_settings().frame_width, 480);
        EXPECT_EQ(parsed_settings().frame_height, 272);
        EXPECT_EQ(parsed_settings().pad_left, 0);
    }
}

// "-aspect" gives the whole frame's display shape, before or after the size it fits; a band
// set by hand after the fit keeps the fit as it was.
TEST(FrameSize, AspectRatioFitsThePictureToTheFramesDisplayedShape) {
    using Frame = std::array<int, 6>; // width, height, top, bottom, left, right
    // Case 4 traced: a 640x480 (4:3) picture in a 320x240 frame shown at 16:9 must still look 4:3.
    // Its width is 320 * (4/3) / (16/9) = 240, and the 80 spare columns become bands of 40. In
    // cases 2 and 3 a 16:9 picture is shown at 16:9, so it fills the whole frame and has no bands.
    struct Case {
        std::vector<std::string> args;
        Frame frame;
        const char* printed;
    } cases[] = {
        {{"-s", "640x360", "-fixaspect", "-s", "320x240"},
         {320, 180, 30, 30, 0, 0},
         "Frame width = 320 , Frame height = 180 ,pad top = 30 ,pad bottom = 30\n"},
        {{"-s", "640x360", "-fixaspect", "-s", "320x240", "-aspect", "16:9"},
         {320, 240, 0, 0, 0, 0},
         "Frame width = 320 , Frame height = 180 ,pad top = 30 ,pad bottom = 30\n"},
        {{"-s", "640x360", "-fixaspect", "-aspect", "16:9", "-s", "320x240"},
         {320, 240, 0, 0, 0, 0},
         ""},
        {{"-s", "640x480", "-fixaspect", "-s", "320x240", "-aspect", "16:9"},
         {240, 240, 0, 0, 40, 40},
         "Frame width = 240 , height = 240\n"},
        {{"-s", "640x360", "-fixaspect", "-s", "320x240", "-padtop", "8", "-aspect", "16:9"},
         {320, 180, 8, 30, 0, 0},
         "Frame width = 320 , Frame height = 180 ,pad top = 30 ,pad bottom = 30\n"},
    };
    // The fit's message stays in the output even when a later -aspect undoes the fit, as in case
    // 2. Case 3, with the aspect given before the size, prints nothing. In case 5, -padtop 8
    // replaces only the top band, and the later -aspect leaves the fitted 180 height and the
    // 30-row bottom band as they were.
    for (const Case& c : cases) {
        CapturedMessages captured;
        ASSERT_EQ(parse_engine(c.args), 0);
        const engine::Settings& s = parsed_settings();
        // The last argument is streamed on failure so the cases can be told apart.
        EXPECT_EQ((Frame{s.frame_width, s.frame_height, s.pad_top, s.pad_bottom, s.pad_left,
                         s.pad_right}),
                  c.frame)
            << c.args.back();
        EXPECT_EQ(captured.errors(), c.printed) << c.args.back();
    }
}

TEST(FrameSize, CropShrinksThePictureTheAspectFixSees) {
    ASSERT_EQ(parse_engine({"-s", "720x480", "-croptop", "8", "-cropbottom", "8", "-cropleft", "16",
                            "-fixaspect", "-s", "320x240"}),
              0);
    const engine::Settings& s = parsed_settings();
    // The cropped 704x464 picture is wider than 320x240: height 320 * 464 / 704 = 210.
    EXPECT_EQ(s.frame_width, 320);
    EXPECT_EQ(s.frame_height, 210);
    // The bands take the 240 - 210 = 30 rows left over. Only their total is checked here, not how
    // they are split.
    EXPECT_EQ(s.pad_top + s.pad_bottom, 30);
}

// A colon divides the two numbers. Without a colon the text is read as one number, which stops at
// the first character that cannot belong to it. So "16x9" gives 16, and "1.7777" is taken as it
// stands.
TEST(AspectRatio, ReadsRatiosAndNumbers) {
    struct Case {
        const char* text;
        float ratio;
    };
    for (Case c : {Case{"16:9", 1.7777778f}, Case{"4:3", 1.3333334f}, Case{"16x9", 16.0f},
                   Case{"1.7777", 1.7777f}}) {
        ASSERT_EQ(parse_engine({"-aspect", c.text}), 0) << c.text;
        EXPECT_FLOAT_EQ(parsed_settings().frame_aspect_ratio, c.ratio) << c.text;
    }
}

// The colour is six hex digits for red, green and blue, in either case. Black and white keep both
// chroma values at the neutral 128 and take luma 0 and 255. Pure red pushes V to 255 and pure blue
// pushes U to 255.
TEST(PadColor, ConvertsRgbToVideoLevels) {
    struct Case {
        const char* text;
        int y, u, v;
    };
    for (Case c : {Case{"000000", 0, 128, 128}, Case{"FFFFFF", 255, 128, 128},
                   Case{"FF0000", 76, 85, 255}, Case{"0000ff", 29, 255, 107}}) {
        ASSERT_EQ(parse_engine({"-padcolor", c.text}), 0);
        EXPECT_EQ(parsed_settings().pad_color_y, c.y) << c.text;
        EXPECT_EQ(parsed_settings().pad_color_u, c.u) << c.text;
        EXPECT_EQ(parsed_settings().pad_color_v, c.v) << c.text;
    }
}

// Builds count ascending numbers from 1, separated by commas, so coefficient i holds i + 1. For
// example, count 3 gives "1,2,3".
std::string matrix_text(int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += (i ? "," : "") + std::to_string(i + 1);
    return text;
}

TEST(QuantiserMatrix, ReadsSixtyFourCoefficients) {
    // A 65th coefficient makes the whole command line fail with the exit result, so a matrix must
    // hold exactly 64 values.
    ASSERT_EQ(parse_engine({"-intra_matrix", matrix_text(64) + ",99", "-inter_matrix", "7"}),
              ENGINE_RESULT_EXIT);
    CapturedMessages captured;
    // With exactly 64 values the flag is set and the values land in order: index 0 holds 1 and
    // index 63 holds 64.
    ASSERT_EQ(parse_engine({"-intra_matrix", matrix_text(64)}), 0);
    EXPECT_TRUE(parsed_settings().has_intra_matrix);
    EXPECT_EQ(parsed_settings().intra_matrix[0], 1);
    EXPECT_EQ(parsed_settings().intra_matrix[63], 64);
}

// 63 numbers hold 62 commas. The message quotes the whole matrix text and reports that count as
// the coefficient where the text ran out.
TEST(QuantiserMatrix, TooFewCoefficientsNameTheCommasFound) {
    CapturedMessages captured;
    std::string text = matrix_text(63);
    EXPECT_EQ(run_engine({"-inter_matrix", text}), ENGINE_RESULT_EXIT);
    EXPECT_EQ(captured.errors(), "A>Syntax error in matrix \"" + text + "\" at coeff 62\n");
}

// A coefficient of 0 (or one that wraps to 0 in 16 bits) divides by zero in the quantiser.
TEST(QuantiserMatrix, CoefficientsOutsideOneTo255AreRefused) {
    struct Case {
        int at;
        const char* value;
    };
    // Each case puts one bad value among 16s: zero, a value that wraps to zero in 16 bits, one
    // above 255, and a negative one. The message must name the index of the bad coefficient.
    for (Case c : {Case{0, "0"}, Case{5, "65536"}, Case{63, "256"}, Case{10, "-3"}}) {
        std::string text;
        for (int i = 0; i < 64; i++)
            text += std::string(i ? "," : "") + (i == c.at ? c.value : "16");
        CapturedMessages captured;
        EXPECT_EQ(run_engine({"-intra_matrix", text}), ENGINE_RESULT_EXIT) << c.value;
        EXPECT_EQ(captured.errors(), "A>Syntax error in matrix \"" + text + "\" at coeff " +
                                         std::to_string(c.at) + "\n");
    }
}

// 1e30 is far beyond the range of int, so it is stored as INT_MAX. Minus infinity becomes INT_MIN
// and NaN becomes 0.
TEST(FloatOptions, HugeValuesAreClampedBeforeTheyBecomeIntegers) {
    ASSERT_EQ(parse_engine({"-lmin", "1e30", "-lmax", "-inf"}), 0);
    EXPECT_EQ(parsed_settings().video_lmin, INT_MAX);
    EXPECT_EQ(parsed_settings().video_lmax, INT_MIN);
    ASSERT_EQ(parse_engine({"-lmin", "nan"}), 0);
    EXPECT_EQ(parsed_settings().video_lmin, 0);
    CapturedMessages captured;
    // Clamping comes before the range check. So 1e30 for mblmax becomes INT_MAX and is refused by
    // the 1..277 range instead of wrapping into it.
    EXPECT_EQ(run_engine({"-mblmax", "1e30"}), ENGINE_RESULT_EXIT);
    EXPECT_EQ(captured.errors(), "A>mblmax must be >= 1 and <= 277\n");
    // The mux delay only shows in an output file's format context, so this parse names an output
    // with -y and reads max_delay from it. A huge preload the other way must not stop the parse
    // either.
    std::string out = testsupport::homeFile("delay.mpg");
    ASSERT_EQ(parse_engine({"-muxdelay", "1e30", "-muxpreload", "-1e30", "-y", out}), 0);
    ASSERT_EQ(parsed_state().outputs.size(), 1u);
    EXPECT_EQ(parsed_state().outputs[0]->context->max_delay, INT_MAX);
}

// A text that reads as a number is taken in its own base: hex after 0x, octal after a leading 0
// (017 is 15), otherwise decimal. Any other text is packed one character per byte, first character
// in the low byte. So "ab" is 0x6261, and a short text leaves the high bytes zero.
TEST(CodecTag, NumbersInAnyBaseElseFourCharacters) {
    struct Case {
        const char* text;
        unsigned tag;
    };
    for (Case c : {Case{"0x31637661", 0x31637661u}, Case{"017", 15u}, Case{"42", 42u},
                   Case{"XVID", 0x44495658u}, Case{"mp4v", 0x7634706du}, Case{"ab", 0x6261u}}) {
        ASSERT_EQ(parse_engine({"-vtag", c.text, "-atag", c.text}), 0);
        EXPECT_EQ(parsed_settings().video_codec_tag, c.tag) << c.text;
        EXPECT_EQ(parsed_settings().audio_codec_tag, c.tag) << c.text;
    }
}

// Each -map appends one file and stream pair. "0x1.0x2" shows that hex numbers and a dot separator
// are accepted, and a bare "3" takes stream 0. -map_meta_data lists the output file first, then
// the input file.
TEST(Maps, StreamAndMetaDataMapsAppendPairs) {
    ASSERT_EQ(
        parse_engine({"-map", "0:1", "-map", "0x1.0x2", "-map", "3", "-map_meta_data", "0:1"}), 0);
    const auto& maps = parsed_state().stream_maps;
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].file_index, 0);
    EXPECT_EQ(maps[0].stream_index, 1);
    EXPECT_EQ(maps[1].file_index, 1);
    EXPECT_EQ(maps[1].stream_index, 2);
    EXPECT_EQ(maps[2].file_index, 3);
    EXPECT_EQ(maps[2].stream_index, 0);
    ASSERT_EQ(parsed_state().meta_data_maps.size(), 1u);
    EXPECT_EQ(parsed_state().meta_data_maps[0].out_file, 0);
    EXPECT_EQ(parsed_state().meta_data_maps[0].in_file, 1);
}

// 21 uses of each option are one past the limit of 20. The check only needs the limit mentioned
// somewhere in the refusal.
TEST(Maps, MoreThanTwentyAreRefused) {
    for (const char* option : {"-map", "-map_meta_data"}) {
        std::vector<std::string> args;
        for (int i = 0; i < 21; i++) {
            args.push_back(option);
            args.push_back("0:0");
        }
        CapturedMessages captured;
        EXPECT_EQ(run_engine(args), ENGINE_RESULT_EXIT);
        EXPECT_NE(captured.errors().find("at most 20"), std::string::npos) << captured.errors();
    }
}

// Each -f null name adds one output file, so the 21st name is one past the limit of 20.
TEST(Files, MoreThanTwentyOutputsAreRefused) {
    std::vector<std::string> args;
    for (int i = 0; i < 21; i++)
        args.insert(args.end(), {"-f", "null", "out" + std::to_string(i)});
    CapturedMessages captured;
    EXPECT_EQ(run_engine(args), ENGINE_RESULT_EXIT);
    EXPECT_NE(captured.errors().find("A>Too many output files (at most 20)\n"), std::string::npos)
        << captured.errors();
}

// Kilo-unit rates are multiplied by 1000, and -bufsize by 8192, so 224 becomes 1835008. -lmin is
// scaled by 118, so 3 becomes 354. -t "1:02.5" is 62.5 s, held as 62500000. A timestamp one day
// after the epoch is 86400. -hq sets macroblock decision mode 1.
TEST(Values, ScaledAndDurationValues) {
    ASSERT_EQ(parse_engine({"-b",       "896",  "-ab",        "112",
                            "-bufsize", "224",  "-muxvb",     "768",
                            "-lmin",    "3",    "-t",         "1:02.5",
                            "-ss",      "2.5",  "-timestamp", "1970-01-02 00:00:00",
                            "-hq",      "-vol", "150",        "-ar",
                            "48000"}),
              0);
    const engine::Settings& s = parsed_settings();
    EXPECT_EQ(s.video_bit_rate, 896000);
    EXPECT_EQ(s.audio_bit_rate, 112000);
    EXPECT_EQ(s.video_rc_buffer_size, 224 * 8192);
    EXPECT_EQ(s.mux_video_bit_rate, 768000);
    EXPECT_EQ(s.video_lmin, 354);
    EXPECT_EQ(s.recording_time, 62500000);
    EXPECT_EQ(s.start_time, 2500000);
    EXPECT_EQ(s.timestamp, 86400);
    EXPECT_EQ(s.mb_decision, 1);
    EXPECT_EQ(s.audio_volume, 150);
    EXPECT_EQ(s.audio_sample_rate, 48000);
}

// The name after an unknown option is not taken as an output. The run reports that no output was
// given, and nothing is created at that path.
TEST(Parsing, AnOutputNamedAfterAnUnrecognisedOptionIsNeverCreated) {
    std::filesystem::path out = std::filesystem::path(testsupport::testHome()) / "after.mp4";
    CapturedMessages captured;
    EXPECT_EQ(run_engine({"-bogus", out.string()}), ENGINE_RESULT_NO_FILES);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(captured.errors().find("A>Must supply at least one output file\n"),
              std::string::npos);
}

// The first parse changes the title, frame size, bands, map list, volume, verbosity and
// rate-control equation. The empty second parse must see every one of them back at its default, so
// parsed state lasts for one call only.
TEST(Parsing, TwoCallsInARowShareNothing) {
    ASSERT_EQ(parse_engine({"-title", "first", "-s", "720x480", "-fixaspect", "-s", "480x272",
                            "-map", "0:0", "-vol", "50", "-v", "3", "-rc_eq", "tex"}),
              0);
    ASSERT_EQ(parse_engine({}), 0);
    const engine::Settings& s = parsed_settings();
    // A value-initialised Settings supplies the default bit rate, so the check does not spell that
    // number out.
    const engine::Settings defaults{};
    EXPECT_EQ(s.title, "");
    EXPECT_EQ(s.frame_width, 0);
    EXPECT_EQ(s.pad_left, 0);
    EXPECT_EQ(s.fix_aspect, 0);
    EXPECT_EQ(s.audio_volume, 100);
    EXPECT_EQ(s.verbose, 1);
    EXPECT_EQ(s.video_rc_eq, "tex^qComp");
    EXPECT_TRUE(parsed_state().stream_maps.empty());
    EXPECT_EQ(s.video_bit_rate, defaults.video_bit_rate);
}

// Each expected value is what an empty command line leaves in place.
TEST(Parsing, DefaultsMatchTheDocumentedTable) {
    ASSERT_EQ(parse_engine({}), 0);
    const engine::Settings& s = parsed_settings();
    EXPECT_EQ(s.video_bit_rate, 200000);
    EXPECT_EQ(s.video_bit_rate_tolerance, 4000000);
    EXPECT_EQ(s.frame_rate.num, 25);
    EXPECT_EQ(s.frame_rate.den, 1);
    EXPECT_EQ(s.gop_size, 12);
    EXPECT_EQ(s.video_lmin, 236);
    EXPECT_EQ(s.video_mb_lmax, 3658);
    EXPECT_EQ(s.audio_sample_rate, 44100);
    EXPECT_EQ(s.audio_channels, 1);
    EXPECT_EQ(s.max_video_frames, 2147483647);
    EXPECT_FLOAT_EQ(s.mux_preload, 0.5f);
    EXPECT_EQ(s.video_standard, "ntsc");
}

// Empty, truncated, overflowing, non-numeric and oversized arguments must each end in one of the
// two refusal results: never done, and never a crash. None of these command lines names a usable
// output.
TEST(Parsing, NoVectorCrashesTheEngine) {
    const std::vector<std::vector<std::string>> vectors = {
        {""},
        {"-"},
        {"-s"},
        {"-b", "99999999999999999999"},
        {"-b", "-5", "-ab", "abc", "-ar", "x", "-ac", "-3"},
        {"-vframes", "-1", "-threads", "1e9", "-g", ""},
        {"-r", ""},
        {"-r", "0"},
        {"-aspect", ""},
        {"-aspect", ":"},
        {"-aspect", "99999999999999999999:1"},
        {"-padcolor", ""},
        {"-padcolor", "zzzzzzzzzzzzzzzzzzzzzzz"},
        {"-vtag", ""},
        {"-map", ""},
        {"-map", "-99999999999999:abc"},
        {"-intra_matrix", ""},
        {"-t", "not a time"},
        {"-ss", "-99999999999999999"},
        {"-timestamp", ""},
        {"-qscale", "nan"},
        {"-croptop", "99999999999999999999"},
        {"-padtop", "-99999999999999999999"},
        {"-mblmin", "1e30"},
        {"-rc_override", "garbage"},
        {"-target", ""},
        {"-i", ""},
        {"-f", ""},
        {"-title", std::string(5000, 'x')},
    };
    for (const auto& args : vectors) {
        CapturedMessages captured;
        // The argument shown on failure is the first one, or nothing for an empty command line.
        int result = run_engine(args);
        EXPECT_TRUE(result == ENGINE_RESULT_NO_FILES || result == ENGINE_RESULT_EXIT)
            << result << " for " << (args.empty() ? "" : args[0]);
    }
}

} // namespace
