/*
 * Checks RipSettings against option files written at OptionFilePath(): the defaults when no file
 * exists, how loading holds bad or out-of-range numbers in range, that the frame rate survives a
 * save and a load, the exact text SaveSettings writes, what presets set, and which typed video
 * file numbers are taken. Most tests go through loadFrom, which overwrites the one shared option
 * file, so each test writes its own file before it reads.
 */
#include "ripper/rip_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Writes text as the whole option file, creating its folder first, then loads a fresh RipSettings
// from it; the temporary ofstream is destroyed at the end of its full expression, so the text is
// flushed and closed before LoadSettings reads it.
RipSettings loadFrom(const std::string& text) {
    std::string path = OptionFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    RipSettings settings;
    settings.LoadSettings(path);
    return settings;
}

} // namespace

TEST(RipSettings, WithoutAFileStartsWithTheDefaults) {
    RipSettings settings;
    // The ".missing" suffix names a file that is never written, so every field keeps its
    // constructed value.
    settings.LoadSettings(OptionFilePath() + ".missing");
    EXPECT_EQ(settings.presetIndex, 4);
    EXPECT_EQ(settings.width, 320);
    EXPECT_EQ(settings.height, 240);
    EXPECT_EQ(settings.videoBitrate, 896);
    EXPECT_EQ(settings.audioBitrate, 112);
    EXPECT_STREQ(settings.AspectText(), "16:9");
    EXPECT_EQ(settings.volume, 100);
    EXPECT_EQ(settings.outputFolder, std::string(std::getenv("HOME")) + "/Corvanedravik/");
    EXPECT_EQ(settings.videoFileNumber, 10001);
    EXPECT_EQ(settings.frameRateIndex, 3);
    // The combo skips the file's 25 frames/s index, so file index 3 (29.97) shows as combo entry
    // 2.
    EXPECT_EQ(settings.FrameRateComboEntry(), 2);
    EXPECT_DOUBLE_EQ(settings.frameRate, 30000.0 / 1001.0);
}

TEST(RipSettings, LoadingKeepsRangesAndForcesStereo) {
    // Traced: audio 192 comes out as 128, video 2000 is kept with index 9 whatever Value0 says,
    // Channels 0 still gives 2, frame size -4 reads as index 3, volume "abc" as index 0 with
    // volume 50, file number 95000 as 90000, and preset 9 as 4.
    RipSettings settings = loadFrom("[Audio Bitrate]\nValue1=192\n[Video Bitrate]\nValue1=2000\n"
                                    "Value0=44\n[Channels]\nValue=0\n[Frame Size]\nValue=-4\n"
                                    "[Volume]\nValue=abc\n[Video File Number]\nValue=95000\n"
                                    "[Profiles Settings]\nValue=9\n");
    EXPECT_EQ(settings.audioBitrate, 128);
    EXPECT_EQ(settings.videoBitrate, 2000);
    EXPECT_EQ(settings.videoBitrateIndex, 9);
    EXPECT_EQ(settings.channels, 2);
    EXPECT_EQ(settings.sizeIndex, 3);
    EXPECT_EQ(settings.volumeIndex, 0);
    EXPECT_EQ(settings.volume, 50);
    EXPECT_EQ(settings.videoFileNumber, 90000);
    EXPECT_EQ(settings.presetIndex, 4);
}

TEST(RipSettings, StoredNumbersAreHeldInRangeAtBothEnds) {
    struct Case {
        const char* file;
        int width, height, videoBitrate, audioBitrate, videoFileNumber;
    };
    // Low ends first: the int minimum and -5 rise to 32, file number -3 gives 10001, and a
    // negative width under size 3 leaves 320x240. Then values past int: bitrates stop at 20000 and
    // 128, the file number at 90000, and size 0 with Height=99999 ends as 176x120.
    const Case cases[] = {
        {"[Audio Bitrate]\nValue1=-2147483648\n[Video Bitrate]\nValue1=-5\n"
         "[Video File Number]\nValue=-3\n[Frame Size]\nValue=3\nWidth=-320\nHeight=240\n",
         320, 240, 32, 32, 10001},
        {"[Audio Bitrate]\nValue1=99999999999\n[Video Bitrate]\nValue1=99999999999\n"
         "[Video File Number]\nValue=99999999999\n[Frame Size]\nValue=0\nWidth=176\n"
         "Height=99999\n",
         176, 120, 20000, 128, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RipSettings settings = loadFrom(c.file);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.videoBitrate, c.videoBitrate);
        EXPECT_EQ(settings.audioBitrate, c.audioBitrate);
        EXPECT_EQ(settings.videoFileNumber, c.videoFileNumber);
    }
}

TEST(RipSettings, FrameRateRoundTripsThroughTheFileAndTheCombo) {
    // Each of the four combo entries is chosen, saved and loaded again; the loaded entry and rate
    // must match the chosen ones.
    for (int entry = 0; entry < 4; ++entry) {
        RipSettings chosen;
        chosen.ChooseFrameRate(entry);
        ASSERT_TRUE(chosen.SaveSettings(OptionFilePath()));
        RipSettings loaded;
        loaded.LoadSettings(OptionFilePath());
        EXPECT_EQ(loaded.FrameRateComboEntry(), entry);
        EXPECT_DOUBLE_EQ(loaded.frameRate, chosen.frameRate);
    }
    // 25 frames/s cannot be chosen; a file holding it reads as 29.97.
    EXPECT_DOUBLE_EQ(loadFrom("[Frame Rate]\nValue=2\n").frameRate, 30000.0 / 1001.0);
    // File index 4 is kept and reads as 30 frames/s.
    EXPECT_DOUBLE_EQ(loadFrom("[Frame Rate]\nValue=4\n").frameRate, 30.0);
}

TEST(RipSettings, SavesEveryKeyInOrderAndKeepsTheEntriesWithoutEffect) {
    // Split Mode and TV Mode are set only through the file and must come back unchanged in the
    // saved text; the expected string fixes the order of sections and keys, and the output folder
    // is written with its space as is.
    RipSettings settings = loadFrom("[Split Mode]\nValue=3\nValue0=700\n[TV Mode]\nValue=2\n");
    settings.outputFolder = "/tmp/out folder/";
    // The ".new" suffix keeps the written file apart from the one just loaded.
    ASSERT_TRUE(settings.SaveSettings(OptionFilePath() + ".new"));
    std::stringstream text;
    text << std::ifstream(OptionFilePath() + ".new").rdbuf();
    EXPECT_EQ(text.str(), "[Profiles Settings]\nValue=4\n[Frame Size]\nValue=3\nWidth=320\n"
                          "Height=240\n[Frame Rate]\nValue=3\n[Video Bitrate]\nValue0=8\n"
                          "Value1=896\n[Aspect]\nValue=0\nValue0=1\n[Audio Bitrate]\nValue0=5\n"
                          "Value1=112\n[Channels]\nValue=1\n[Volume]\nValue=2\n"
                          "[Output Folder]\nValue=/tmp/out folder/\n[Shutdown]\nValue=0\n"
                          "[Split Mode]\nValue=3\nValue0=700\n[TV Mode]\nValue=2\n"
                          "[Output Format]\nValue=0\n[Video File Number]\nValue=10001\n");
}

TEST(RipSettings, PresetsSetSizeAndBitrates) {
    struct Case {
        // Each row gives a preset and the size, bitrates and bitrate list indices it must set; for
        // example preset 3 gives 384x160 at 768 and 96, with indices 7 and 4.
        int preset, width, height, video, audio, videoIndex, audioIndex;
    } cases[] = {
        {0, 320, 176, 384, 48, 3, 1}, {3, 384, 160, 768, 96, 7, 4}, {5, 480, 160, 1024, 128, 9, 6}};
    for (const Case& c : cases) {
        RipSettings settings;
        settings.ChoosePreset(c.preset);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.videoBitrate, c.video);
        EXPECT_EQ(settings.audioBitrate, c.audio);
        EXPECT_EQ(settings.videoBitrateIndex, c.videoIndex);
        EXPECT_EQ(settings.audioBitrateIndex, c.audioIndex);
    }
}

TEST(RipSettings, VideoFileNumberFieldTakesOnlyNumbersInRange) {
    RipSettings settings;
    // A thousands separator is accepted: "12,345" sets 12345.
    EXPECT_TRUE(settings.TypeVideoFileNumber("12,345"));
    EXPECT_EQ(settings.videoFileNumber, 12345);
    // Anything below 10001 or above 90000, empty text and letters are refused and leave the last
    // accepted number in place.
    for (const char* text : {"9999", "10000", "90001", "", "abc"})
        EXPECT_FALSE(settings.TypeVideoFileNumber(text)) << text;
    EXPECT_EQ(settings.videoFileNumber, 12345);
    EXPECT_TRUE(settings.TypeVideoFileNumber("90000"));
}
