#include "profiles/custom_settings.h"

#include "platform/translate.h"

namespace {

// "MPEG4" is the library's MPEG-4 Part 2 encoder in Simple Profile, level 4a, which every
// size, frame rate and bitrate of these boxes fits; "AVC" its H.264 encoder (libx264) in
// Baseline Profile at level 1.3 for the small players, its rate kept within that level.
constexpr SettingChoice kVideoTypes[] = {
    {"MPEG4", "-vcodec mpeg4 -vprofile 0 -vlevel 4"},
    {"AVC", "-vcodec libx264 -vprofile 66 -coder 0 -vlevel 13 -maxrate 768 -bufsize 244 -g 250"},
};

constexpr SettingChoice kVideoSizes[] = {
    {"176 x 120", "176x120"}, {"240 x 176", "240x176"}, {"320 x 176", "320x176"},
    {"320 x 240", "320x240"}, {"368 x 208", "368x208"}, {"384 x 160", "384x160"},
    {"416 x 176", "416x176"}, {"400 x 192", "400x192"}, {"480 x 160", "480x160"},
};

constexpr SettingChoice kFrameRates[] = {
    {TRANSLATE_NOOP("CustomSettings", "Same As Input File"), ""},
    {"14.985  fps", "-r 14.985"},
    {"23.976  fps", "-r 23.976"},
    {"29.97   fps", "-r 29.97"},
};

constexpr SettingChoice kVideoBitrates[] = {
    {"128   kbps", "128"}, {"192   kbps", "192"}, {"256   kbps", "256"},
    {"384   kbps", "384"}, {"512   kbps", "512"}, {"576   kbps", "576"},
    {"640   kbps", "640"}, {"768   kbps", "768"}, {"1500  kbps", "1500"},
};

constexpr SettingChoice kAspects[] = {{"4:3", "4:3"}, {"16:9", "16:9"}};

constexpr SettingChoice kChannels[] = {{TRANSLATE_NOOP("CustomSettings", "Mono"), "1"},
                                       {TRANSLATE_NOOP("CustomSettings", "Stereo"), "2"}};

// Totals over all channels, as the converter's "-ab" takes them.
constexpr SettingChoice kAudioBitrates[] = {
    {"32     kbps", "32"}, {"48     kbps", "48"}, {"64     kbps", "64"},
    {"80     kbps", "80"}, {"96     kbps", "96"}, {"128    kbps", "128"},
};

constexpr SettingChoice kSampleRates[] = {
    {TRANSLATE_NOOP("CustomSettings", "Same As Input File"), ""},
    {"24000  Hz", "-ar 24000"},
    {"44100  Hz", "-ar 44100"},
    {"48000  Hz", "-ar 48000"},
};

// The converter's volume is in percent, 100 = unchanged.
constexpr SettingChoice kVolumes[] = {
    {"50%", "50"},   {"100%", "100"}, {"150%", "150"}, {"200%", "200"},
    {"250%", "250"}, {"300%", "300"}, {"350%", "350"}, {"400%", "400"},
};

const std::array<SettingTable, kSettingCount> kTables = {{
    {"$VCODEC", TRANSLATE_NOOP("CustomSettings", "Video Type"), kVideoTypes, 1},
    {"$SIZE", TRANSLATE_NOOP("CustomSettings", "Video Size"), kVideoSizes, 3},
    {"$FRAMERATE", TRANSLATE_NOOP("CustomSettings", "Frame Rate"), kFrameRates, 0},
    {"$VIDEOBITRATE", TRANSLATE_NOOP("CustomSettings", "Video Quality"), kVideoBitrates, 6},
    {"$ASPECT", TRANSLATE_NOOP("CustomSettings", "Video Aspect"), kAspects, 0},
    {"$CHANNEL", TRANSLATE_NOOP("CustomSettings", "Channels"), kChannels, 1},
    {"$AUDIOBITRATE", TRANSLATE_NOOP("CustomSettings", "Audio Quality"), kAudioBitrates, 2},
    {"$AUDIOSAMPLE", TRANSLATE_NOOP("CustomSettings", "Sample Rate"), kSampleRates, 0},
    {"$VOLUME", TRANSLATE_NOOP("CustomSettings", "Volume"), kVolumes, 1},
}};

} // namespace

const std::array<SettingTable, kSettingCount>& CustomSettingTables() {
    return kTables;
}

CustomSettings CustomSettings::Defaults() {
    CustomSettings settings;
    for (int i = 0; i < kSettingCount; ++i)
        settings.choice[i] = kTables[i].defaultIndex;
    return settings;
}
