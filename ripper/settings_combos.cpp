/*
 * Keeps the entry texts of the six settings combos in one table, reports which entry each combo
 * shows for a set of settings, and applies a chosen entry through RipSettings. Choosing returns
 * the combos whose shown entry may have moved, so the window redraws those and no others.
 */
#include "ripper/settings_combos.h"

#include "platform/translate.h"

#include <cstddef>

namespace {

// The entries as the window has always shown them, odd spacing included.
const std::vector<const char*> kEntries[] = {
    {TRANSLATE_NOOP("SettingsCombos", "Low: Video: 384kbps,   Audio: 48kbps"),
     TRANSLATE_NOOP("SettingsCombos", "Acceptable:  Video: 512kbps,   Audio: 64kbps"),
     TRANSLATE_NOOP("SettingsCombos", "Normal: Video: 640kbps,   Audio: 80kbps"),
     TRANSLATE_NOOP("SettingsCombos", "Medium: Video: 768kbps,   Audio: 96kbps"),
     TRANSLATE_NOOP("SettingsCombos", "Excellent: Video: 896kbps,   Audio: 112kbps"),
     TRANSLATE_NOOP("SettingsCombos", "Superb: Video: 1024kbps,   Audio: 128kbps")},
    {"176x120", "240x176", "320x176", "320x240", "368x208", "384x160", "416x176", "400x192",
     "480x160"},
    {"23.976", "24.0", "29.97 ", "30.0"},
    {"128 kbps", "192 kbps", "256 kbps ", "384 kbps", "512 kbps", "576 kbps", "640 kbps",
     "768 kbps", "896 kbps", "1024 kbps"},
    {"4:3", "16:9"},
    {"32 kbps", "48 kbps", "64 kbps", "80 kbps", "96 kbps", "112 kbps", "128 kbps"},
};

} // namespace

// The table's rows follow the order of SettingsCombo (Preset, Size, FrameRate, VideoBitrate,
// Aspect, AudioBitrate), and the cast picks the row by that order. Reordering the enum or the
// table alone gives each combo another's entries.
const std::vector<const char*>& SettingsComboEntries(SettingsCombo combo) {
    return kEntries[static_cast<std::size_t>(combo)];
}

int SettingsComboSelection(const RipSettings& settings, SettingsCombo combo) {
    switch (combo) {
    case SettingsCombo::Preset:
        return settings.presetIndex;
    case SettingsCombo::Size:
        return settings.sizeIndex;
    case SettingsCombo::FrameRate:
        // Frame rate is the one combo whose shown entry comes from a RipSettings method rather
        // than straight from an index field.
        return settings.FrameRateComboEntry();
    case SettingsCombo::VideoBitrate:
        return settings.videoBitrateIndex;
    case SettingsCombo::Aspect:
        return settings.aspectIndex;
    case SettingsCombo::AudioBitrate:
        return settings.audioBitrateIndex;
    }
    // Reached only for a value outside the six combos, which gets -1.
    return -1;
}

std::vector<SettingsCombo> ChooseSettingsEntry(RipSettings& settings, SettingsCombo combo,
                                               int entry) {
    switch (combo) {
    case SettingsCombo::Preset:
        settings.ChoosePreset(entry);
        // A preset also sets the picture size and both bitrates, so those three combos are
        // returned with it; frame rate and aspect stay as they were.
        return {SettingsCombo::Preset, SettingsCombo::Size, SettingsCombo::VideoBitrate,
                SettingsCombo::AudioBitrate};
    case SettingsCombo::Size:
        settings.ChooseSize(entry);
        break;
    case SettingsCombo::FrameRate:
        settings.ChooseFrameRate(entry);
        break;
    case SettingsCombo::VideoBitrate:
        settings.ChooseVideoBitrate(entry);
        break;
    case SettingsCombo::Aspect:
        settings.ChooseAspect(entry);
        break;
    case SettingsCombo::AudioBitrate:
        settings.ChooseAudioBitrate(entry);
        break;
    }
    // Every other choice touches only its own combo: choosing entry 1 of Aspect returns just
    // {Aspect}.
    return {combo};
}
