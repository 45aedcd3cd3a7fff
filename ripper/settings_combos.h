// The six settings combo boxes of the main window: their entries, the entry each shows for the
// settings in force, and what choosing an entry does to the settings (a preset moves the
// picture size and both bitrates with it).
#pragma once

#include "ripper/rip_settings.h"

#include <vector>

enum class SettingsCombo { Preset, Size, FrameRate, VideoBitrate, Aspect, AudioBitrate };

inline constexpr SettingsCombo kSettingsCombos[] = {
    SettingsCombo::Preset,       SettingsCombo::Size,   SettingsCombo::FrameRate,
    SettingsCombo::VideoBitrate, SettingsCombo::Aspect, SettingsCombo::AudioBitrate};

const std::vector<const char*>& SettingsComboEntries(SettingsCombo combo);

// The entry the combo shows for `settings`.
int SettingsComboSelection(const RipSettings& settings, SettingsCombo combo);

// The user chose `entry`; returns the combos whose shown entry may have changed with it.
std::vector<SettingsCombo> ChooseSettingsEntry(RipSettings& settings, SettingsCombo combo,
                                               int entry);
