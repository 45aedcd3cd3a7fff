/*
 * Checks the rip settings' combo boxes: the text of their entries, which combos a pick moves, and
 * the settings values the picked entries set. Picking a preset moves the size combo and both
 * bitrate combos with it. Picking in any other combo moves only that combo.
 */
#include "ripper/settings_combos.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SettingsCombos, ListTheirEntriesAsTheWindowShowsThem) {
    const struct {
        SettingsCombo combo;
        std::size_t count;
        int index;
        std::string text;
    } cases[] = {
        {SettingsCombo::Preset, 6, 1, "Acceptable:  Video: 512kbps,   Audio: 64kbps"},
        {SettingsCombo::Size, 9, 7, "400x192"},
        {SettingsCombo::FrameRate, 4, 2, "29.97 "},
        {SettingsCombo::VideoBitrate, 10, 2, "256 kbps "},
        {SettingsCombo::Aspect, 2, 1, "16:9"},
        {SettingsCombo::AudioBitrate, 7, 0, "32 kbps"},
    };
    for (const auto& c : cases) {
        const auto& entries = SettingsComboEntries(c.combo);
        // This is asserted rather than expected, so a list that is too short stops the row before
        // the index below reads past its end.
        ASSERT_EQ(entries.size(), c.count) << c.text;
        EXPECT_EQ(entries[c.index], c.text);
    }
}

// Each preset moves the size and both bitrate combos; the shown entries follow the settings.
TEST(SettingsCombos, APresetMovesTheDependentCombos) {
    const struct {
        // Entry indices and the values they set. Video entry i gives 128 × (i + 1) kbps and audio
        // entry i gives 32 + 16 × i kbps. So preset 1 reads video entry 4 (512 kbps) and audio
        // entry 2 (64 kbps), as the preset's text says.
        int preset, size, videoEntry, audioEntry, width, videoKbps, audioKbps;
    } cases[] = {
        {0, 2, 3, 1, 320, 384, 48}, {1, 2, 4, 2, 320, 512, 64},  {2, 5, 6, 3, 384, 640, 80},
        {3, 5, 7, 4, 384, 768, 96}, {4, 8, 8, 5, 480, 896, 112}, {5, 8, 9, 6, 480, 1024, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        RipSettings settings;
        // Starts the size combo at entry 0, so each row shows the preset moving it.
        settings.ChooseSize(0);
        const auto moved = ChooseSettingsEntry(settings, SettingsCombo::Preset, c.preset);
        EXPECT_EQ(moved, (std::vector<SettingsCombo>{SettingsCombo::Preset, SettingsCombo::Size,
                                                     SettingsCombo::VideoBitrate,
                                                     SettingsCombo::AudioBitrate}));
        EXPECT_EQ(SettingsComboSelection(settings, SettingsCombo::Preset), c.preset);
        EXPECT_EQ(SettingsComboSelection(settings, SettingsCombo::Size), c.size);
        EXPECT_EQ(SettingsComboSelection(settings, SettingsCombo::VideoBitrate), c.videoEntry);
        EXPECT_EQ(SettingsComboSelection(settings, SettingsCombo::AudioBitrate), c.audioEntry);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.videoBitrate, c.videoKbps);
        EXPECT_EQ(settings.audioBitrate, c.audioKbps);
    }
}

// The frame-rate combo has no 25 frames/s entry: its third entry is 29.97.
TEST(SettingsCombos, OtherCombosMoveOnlyThemselves) {
    RipSettings settings;
    EXPECT_EQ(ChooseSettingsEntry(settings, SettingsCombo::FrameRate, 2),
              std::vector<SettingsCombo>{SettingsCombo::FrameRate});
    EXPECT_DOUBLE_EQ(settings.frameRate, 30000.0 / 1001.0);
    EXPECT_EQ(SettingsComboSelection(settings, SettingsCombo::FrameRate), 2);
    ChooseSettingsEntry(settings, SettingsCombo::Aspect, 0);
    EXPECT_STREQ(settings.AspectText(), "4:3");
    ChooseSettingsEntry(settings, SettingsCombo::VideoBitrate, 0);
    EXPECT_EQ(settings.videoBitrate, 128);
    // After a video bitrate is picked, the preset index is expected to read 4.
    EXPECT_EQ(settings.presetIndex, 4);
}

} // namespace
