/*
 * Keeps the conversion choices in RipSettings, both as indexes into the window's lists and as the
 * values they stand for, and reads and writes them in "Option.ini". Each Choose method clamps an
 * entry into its table and sets the index and the value together; ChoosePreset sets several of
 * them at once. LoadSettings fills missing keys with defaults and bounds the stored ones, so later
 * code gets indexes inside the tables. SaveSettings writes every field back. The window's
 * frame-rate list leaves out 25 frames/s, so list entries and stored indexes differ from entry 2
 * on.
 */
#include "ripper/rip_settings.h"

#include "platform/profile_file.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

// Entries at the same index in the two tables form one picture size: entry 3 is 320x240 and entry
// 8 is 480x160.
const int kPictureWidths[9] = {176, 240, 320, 320, 368, 384, 416, 400, 480};
const int kPictureHeights[9] = {120, 176, 176, 240, 208, 160, 176, 192, 160};
// Index 2 is 25 frames/s, the rate the window's list leaves out.
const double kFrameRates[5] = {24000.0 / 1001.0, 24.0, 25.0, 30000.0 / 1001.0, 30.0};
const int kVideoBitrates[10] = {128, 192, 256, 384, 512, 576, 640, 768, 896, 1024};
const int kAudioBitrates[7] = {32, 48, 64, 80, 96, 112, 128};
// Indexed by preset 0 to 5. Every value also appears in kVideoBitrates or kAudioBitrates, which
// ChoosePreset relies on to find its indexes.
const int kPresetVideoBitrates[6] = {384, 512, 640, 768, 896, 1024};
const int kPresetAudioBitrates[6] = {48, 64, 80, 96, 112, 128};

namespace {

const char* const kAspectTexts[2] = {"4:3", "16:9"};
constexpr int kVolumeCount = 19; // 50 to 500 in steps of 25
constexpr int kDefaultFrameRateIndex = 3;
// Bounds of the stored numbers that the window has no table for. Values outside are damage:
// they would overflow the space estimate or hand the engine a negative size or bitrate.
constexpr int kMinPicture = 16, kMaxPictureWidth = 720, kMaxPictureHeight = 576;
constexpr int kMinBitrate = 32, kMaxVideoBitrate = 20000, kMaxAudioBitrate = 128;
// TypeVideoFileNumber refuses numbers outside this range, and LoadSettings clamps into it.
constexpr int kMinVideoFileNumber = 10001, kMaxVideoFileNumber = 90000;

// Index 0 gives 50 and the last, 18, gives 500; LoadSettings' default index 2 gives 100.
int volumeAt(int index) {
    return 50 + 25 * index;
}

// A stored number read from its leading digits, 0 for none; numbers beyond an int are held
// at its limits (atoi's overflow would be undefined).
int readNumber(const CProfileFile& file, const char* section, const char* key, int fallback) {
    std::optional<std::string> text = file.Get(section, key);
    if (!text)
        return fallback;
    // A key whose text has no leading digits, such as "abc", gives 0, not the fallback; "12abc"
    // gives 12.
    long number = std::strtol(text->c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

// The stored frame-rate value is an index into kFrameRates. 25 frames/s (2) cannot be chosen
// in the window; files that hold it, or nothing usable, get 29.97.
int frameRateIndexFromStored(int stored) {
    if (stored < 0 || stored > 4 || stored == 2)
        return kDefaultFrameRateIndex;
    return stored;
}

} // namespace

std::string OptionFilePath() {
    return UserConfigFolder() + "/dravik/Option.ini";
}

std::string RipSettings::DefaultOutputFolder() {
    // With HOME unset, the folder sits at the filesystem root.
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/Corvanedravik/";
}

// Preset 4, for example, gives 896 and 112 kb/s, picture entry 8 (480x160), audio index 5 and
// video index 8, the places of 112 and 896 in their tables. Presets 0 and 1 use entry 2; presets 2
// and 3 use entry 5. Frame rate, aspect and volume are left unchanged.
void RipSettings::ChoosePreset(int preset) {
    preset = std::clamp(preset, 0, 5);
    presetIndex = preset;
    videoBitrate = kPresetVideoBitrates[preset];
    audioBitrate = kPresetAudioBitrates[preset];
    channels = 2;
    ChooseSize(preset < 2 ? 2 : preset < 4 ? 5 : 8);
    audioBitrateIndex = preset + 1;
    videoBitrateIndex = static_cast<int>(
        std::find(std::begin(kVideoBitrates), std::end(kVideoBitrates), videoBitrate) -
        std::begin(kVideoBitrates));
}

void RipSettings::ChooseSize(int entry) {
    sizeIndex = std::clamp(entry, 0, 8);
    width = kPictureWidths[sizeIndex];
    height = kPictureHeights[sizeIndex];
}

void RipSettings::ChooseFrameRate(int entry) {
    // Entries 0 and 1 map straight onto the table; from 2 on they skip index 2, so entry 2 gives
    // index 3 (29.97) and entry 3 gives index 4. FrameRateComboEntry undoes this mapping.
    frameRateIndex = std::clamp(entry < 2 ? entry : entry + 1, 0, 4);
    frameRate = kFrameRates[frameRateIndex];
}

int RipSettings::FrameRateComboEntry() const {
    return frameRateIndex < 2 ? frameRateIndex : frameRateIndex - 1;
}

void RipSettings::ChooseVideoBitrate(int entry) {
    videoBitrateIndex = std::clamp(entry, 0, 9);
    videoBitrate = kVideoBitrates[videoBitrateIndex];
}

void RipSettings::ChooseAudioBitrate(int entry) {
    audioBitrateIndex = std::clamp(entry, 0, 6);
    audioBitrate = kAudioBitrates[audioBitrateIndex];
}

void RipSettings::ChooseAspect(int entry) {
    aspectIndex = std::clamp(entry, 0, 1);
}

void RipSettings::ChooseOutputFolder(std::string folder) {
    // An empty folder keeps the current one; otherwise a trailing '/' is added when it is missing.
    if (folder.empty())
        return;
    if (folder.back() != '/')
        folder += '/';
    outputFolder = std::move(folder);
}

const char* RipSettings::AspectText() const {
    return kAspectTexts[std::clamp(aspectIndex, 0, 1)];
}

bool RipSettings::TypeVideoFileNumber(const std::string& text) {
    // Commas are dropped so "10,001" reads as 10001. A number out of range, including text with no
    // digits, which reads as 0, leaves the current number unchanged.
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c != ','; });
    long number = std::atol(digits.c_str());
    if (number < kMinVideoFileNumber || number > kMaxVideoFileNumber)
        return false;
    videoFileNumber = static_cast<int>(number);
    return true;
}

void RipSettings::LoadSettings(const std::string& path) {
    CProfileFile file;
    file.Load(path);
    // presetIndex is read first because the bitrate defaults below come from its preset: preset 4
    // gives 896 and 112 when those keys are missing.
    presetIndex = readNumber(file, "Profiles Settings", "Value", 4);
    if (presetIndex < 0 || presetIndex > 5)
        presetIndex = 4;
    sizeIndex = readNumber(file, "Frame Size", "Value", 3);
    // A negative index falls back to 3 (320x240), and one above 8 to the last entry.
    if (sizeIndex < 0 || sizeIndex > 8)
        sizeIndex = sizeIndex < 0 ? 3 : 8;
    width = readNumber(file, "Frame Size", "Width", kPictureWidths[sizeIndex]);
    height = readNumber(file, "Frame Size", "Height", kPictureHeights[sizeIndex]);
    // If either side is out of bounds, both take the size entry's pair, so width and height stay
    // matched.
    if (width < kMinPicture || width > kMaxPictureWidth || height < kMinPicture ||
        height > kMaxPictureHeight) {
        width = kPictureWidths[sizeIndex];
        height = kPictureHeights[sizeIndex];
    }
    frameRateIndex =
        frameRateIndexFromStored(readNumber(file, "Frame Rate", "Value", kDefaultFrameRateIndex));
    frameRate = kFrameRates[frameRateIndex];
    // The list index and the bitrate are separate keys, each bounded on its own.
    videoBitrateIndex = std::clamp(readNumber(file, "Video Bitrate", "Value0", 8), 0, 9);
    videoBitrate =
        std::clamp(readNumber(file, "Video Bitrate", "Value1", kPresetVideoBitrates[presetIndex]),
                   kMinBitrate, kMaxVideoBitrate);
    keepAspect = readNumber(file, "Aspect", "Value", 0);
    audioBitrateIndex = std::clamp(readNumber(file, "Audio Bitrate", "Value0", 5), 0, 6);
    aspectIndex = std::clamp(readNumber(file, "Aspect", "Value0", 1), 0, 1);
    audioBitrate =
        std::clamp(readNumber(file, "Audio Bitrate", "Value1", kPresetAudioBitrates[presetIndex]),
                   kMinBitrate, kMaxAudioBitrate);
    channels = 2; // the stored channel index is not used
    volumeIndex = std::clamp(readNumber(file, "Volume", "Value", 2), 0, kVolumeCount - 1);
    volume = volumeAt(volumeIndex);
    // Taken as stored, without ChooseOutputFolder's trailing '/'.
    outputFolder = file.Get("Output Folder", "Value").value_or(DefaultOutputFolder());
    // Any nonzero stored value turns shutdown on.
    shutdown = readNumber(file, "Shutdown", "Value", 0) != 0;
    splitIndex = readNumber(file, "Split Mode", "Value", 0);
    splitSize = readNumber(file, "Split Mode", "Value0", 650);
    tvMode = readNumber(file, "TV Mode", "Value", 0);
    videoFileNumber = std::clamp(readNumber(file, "Video File Number", "Value", 10001),
                                 kMinVideoFileNumber, kMaxVideoFileNumber);
}

bool RipSettings::SaveSettings(const std::string& path) const {
    CProfileFile file;
    // Loading first means the file is rewritten from its current contents rather than from an
    // empty file.
    file.Load(path);
    auto put = [&file](const char* section, const char* key, int value) {
        file.Set(section, key, std::to_string(value));
    };
    put("Profiles Settings", "Value", presetIndex);
    put("Frame Size", "Value", sizeIndex);
    put("Frame Size", "Width", width);
    put("Frame Size", "Height", height);
    // The table index is written, with 25 frames/s at 2, in the form frameRateIndexFromStored
    // reads back.
    put("Frame Rate", "Value", frameRateIndex);
    put("Video Bitrate", "Value0", videoBitrateIndex);
    put("Video Bitrate", "Value1", videoBitrate);
    put("Aspect", "Value", keepAspect);
    put("Audio Bitrate", "Value0", audioBitrateIndex);
    put("Aspect", "Value0", aspectIndex);
    put("Audio Bitrate", "Value1", audioBitrate);
    // Written as 1 whatever `channels` holds; LoadSettings does not read it back.
    put("Channels", "Value", 1);
    put("Volume", "Value", volumeIndex);
    file.Set("Output Folder", "Value", outputFolder);
    put("Shutdown", "Value", shutdown);
    put("Split Mode", "Value", splitIndex);
    put("Split Mode", "Value0", splitSize);
    put("TV Mode", "Value", tvMode);
    put("Output Format", "Value", 0);
    put("Video File Number", "Value", videoFileNumber);
    std::error_code ignored;
    // Makes the config folder if it is missing. A failure here is not reported separately; it
    // shows in Save's result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return file.Save(path);
}
