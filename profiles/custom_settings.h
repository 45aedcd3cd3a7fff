#pragma once

#include <array>
#include <span>

// The nine setting combo boxes of the custom-settings device and what each entry inserts.
struct SettingChoice {
    const char* shown; // text of the combo entry
    const char* value; // text inserted for the variable
};

struct SettingTable {
    const char* variable; // "$VCODEC", ...
    const char* label;    // "Video Type", ...
    std::span<const SettingChoice> choices;
    int defaultIndex;
};

constexpr int kSettingCount = 9;

// In replacement order: Video Type, Video Size, Frame Rate, Video Quality, Video Aspect,
// Channels, Audio Quality, Sample Rate, Volume.
const std::array<SettingTable, kSettingCount>& CustomSettingTables();

// The current indexes of the custom-settings device's choosers.
struct CustomSettings {
    int profile = 0; // "Profile setting": the "profile%d" section; only 0 uses the settings
    std::array<int, kSettingCount> choice{};

    static CustomSettings Defaults();
};
