// The ripper's output settings: preset, picture size, frame rate, bitrates, aspect, volume,
// output folder, shutdown flag and video file number, with the rules of the main window's
// combo boxes and their "Option.ini" form.
#pragma once

#include <string>

// "Option.ini" in the user's configuration folder.
std::string OptionFilePath();

struct RipSettings {
    int presetIndex = 4;
    int sizeIndex = 3;
    int width = 320;
    int height = 240;
    int frameRateIndex = 3; // into kFrameRates: 0..4 for 23.976, 24, 25, 29.97, 30
    double frameRate = 30000.0 / 1001.0;
    int videoBitrateIndex = 8;
    int videoBitrate = 896; // kbit/s
    int audioBitrateIndex = 5;
    int audioBitrate = 112; // kbit/s, both channels
    int aspectIndex = 1;
    int keepAspect = 0; // stored, without effect
    int channels = 2;
    int volumeIndex = 2;
    int volume = 100; // percent
    std::string outputFolder = DefaultOutputFolder();
    int shutdown = 0;
    int splitIndex = 0;  // stored, without effect
    int splitSize = 650; // stored, without effect
    int tvMode = 0;      // stored, without effect
    int videoFileNumber = 10001;

    static std::string DefaultOutputFolder();

    // The combo boxes' entries.
    void ChoosePreset(int preset);
    void ChooseSize(int entry);
    void ChooseFrameRate(int entry); // the frame-rate combo has no 25 frames/s entry
    void ChooseVideoBitrate(int entry);
    void ChooseAudioBitrate(int entry);
    void ChooseAspect(int entry);
    // The folder browser's answer; the folder is kept with a trailing "/".
    void ChooseOutputFolder(std::string folder);
    // The file number field: "12,345" sets 12345; values outside 10001..90000 are ignored.
    // Returns whether the number changed.
    bool TypeVideoFileNumber(const std::string& text);

    int FrameRateComboEntry() const;
    const char* AspectText() const;

    void LoadSettings(const std::string& path);
    bool SaveSettings(const std::string& path) const;
};

// The value tables.
extern const int kPictureWidths[9];
extern const int kPictureHeights[9];
extern const double kFrameRates[5];
extern const int kVideoBitrates[10];
extern const int kAudioBitrates[7];
extern const int kPresetVideoBitrates[6];
extern const int kPresetAudioBitrates[6];
