#include "profiles/device_limits.h"

#include "platform/format_text.h"
#include "platform/translate.h"
#include "profiles/device_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// kbit/s and buffer (kbit) of each level, as the standards give them. H.263 files name level 10
// (what the 3GP writer declares); MPEG-2 is Main Profile at Main Level.
const VideoLevel kLevels[] = {
    {"mpeg4", 0, 0, 64, 160},        {"mpeg4", 0, 1, 64, 160},
    {"mpeg4", 0, 2, 128, 640},       {"mpeg4", 0, 3, 384, 640},
    {"mpeg4", 0, 4, 4000, 1280},     {"mpeg4", 0, 5, 8000, 1792},
    {"libx264", -1, 10, 64, 175},    {"libx264", -1, 11, 192, 500},
    {"libx264", -1, 12, 384, 1000},  {"libx264", -1, 13, 768, 2000},
    {"libx264", -1, 20, 2000, 2000}, {"libx264", -1, 21, 4000, 4000},
    {"libx264", -1, 22, 4000, 4000}, {"libx264", -1, 30, 10000, 10000},
    {"h263", 0, 10, 64, 72},         {"mpeg2video", -1, 8, 15000, 14680},
};

const VideoLevel kMpeg4 = kLevels[5];
const VideoLevel kAvcBaseline13 = kLevels[9];
const VideoLevel kAvcMain30 = kLevels[13];
const VideoLevel kH263 = kLevels[14];
const VideoLevel kMpeg2 = kLevels[15];

const DeviceLimits kDevices[kDeviceCount] = {
    {30, 640, 480, "yuv420p", {kMpeg4, kAvcBaseline13}, {"aac"}, false},  // iPod
    {30, 720, 480, "yuv420p", {kMpeg4, kAvcMain30}, {"aac"}, true},       // PSP
    {30, 352, 288, "yuv420p", {kMpeg4, kH263}, {"amr_nb", "aac"}, false}, // 3GP
    {30, 720, 576, "yuv420p", {kMpeg2}, {"mp2", "ac3"}, false},           // Xbox
    {30, 640, 480, "yuv420p", {kMpeg4}, {"mp3"}, false},                  // Pocket PC
    {30, 720, 480, "yuv420p", {kMpeg4}, {"mp3"}, true},                   // PMP
};

bool IsConverter(const CommandArgs& command) {
    return !command.empty() && std::filesystem::path(command.front()).filename() == "dravik-engine";
}

// Where the options of the output start: after the last input.
std::size_t OutputOptionsStart(const CommandArgs& command) {
    std::size_t start = 1;
    for (std::size_t i = 1; i + 1 < command.size(); ++i)
        if (command[i] == "-i")
            start = i + 2;
    return start;
}

// The position of `option` among the output's options (the last argument is the file), or 0.
std::size_t Find(const CommandArgs& command, std::size_t from, const char* option) {
    for (std::size_t i = from; i + 1 < command.size(); ++i)
        if (command[i] == option)
            return i;
    return 0;
}

double RateValue(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end == '/') {
        double den = std::strtod(end + 1, nullptr);
        return den > 0 ? value / den : 0;
    }
    return value;
}

// NTSC-style rates as their exact fraction, others as a decimal.
std::string RateText(double rate) {
    double thousands = rate * 1001 / 1000;
    if (std::fabs(thousands - std::round(thousands)) < 1e-3 &&
        std::fabs(rate - std::round(rate)) > 1e-3)
        return FormatText("%d/1001", static_cast<int>(std::round(thousands)) * 1000);
    return FormatText("%.3f", rate);
}

void Insert(CommandArgs& command, std::initializer_list<std::string> words) {
    command.insert(command.end() - 1, words);
}

// Lowers the option's value to `most`; adds it with that value when `add` and it is missing.
void LowerOrAdd(CommandArgs& command, std::size_t options, const char* option, int most, bool add) {
    if (std::size_t at = Find(command, options, option)) {
        if (std::atof(command[at + 1].c_str()) > most)
            command[at + 1] = std::to_string(most);
    } else if (add) {
        Insert(command, {option, std::to_string(most)});
    }
}

void LimitFrameRate(CommandArgs& command, std::size_t options, const DeviceLimits& limits,
                    const SourceFacts& source) {
    std::size_t rate = Find(command, options, "-r");
    double ceiling = limits.maxFrameRate;
    if (rate && RateValue(command[rate + 1]) > ceiling + 1e-3) {
        double capped = CappedFrameRate(source.frameRate, ceiling);
        command[rate + 1] = RateText(capped > 0 ? capped : ceiling);
    } else if (!rate && source.frameRate > ceiling + 1e-3) {
        Insert(command, {"-r", RateText(CappedFrameRate(source.frameRate, ceiling))});
    }
}

// The level's bitrate is kept over any second: the rate ceiling is the level's, with a buffer of
// at most a quarter second of it, and the target rate no higher. A command's own ceiling and
// buffer stay where they are lower.
void LimitBitrate(CommandArgs& command, std::size_t options, const std::string& codec) {
    std::size_t level = Find(command, options, "-vlevel");
    const VideoLevel* found =
        FindVideoLevel(codec, level ? std::atoi(command[level + 1].c_str()) : -1);
    if (!found)
        return;
    int bufferKbit = std::min(found->bufferKbit, found->maxKbps / 4);
    int bufferKBytes = (bufferKbit + 7) / 8; // "-bufsize" counts kilobytes
    LowerOrAdd(command, options, "-b", found->maxKbps, false);
    LowerOrAdd(command, options, "-maxrate", found->maxKbps, true);
    LowerOrAdd(command, options, "-bufsize", bufferKBytes, true);
}

} // namespace

const DeviceLimits& LimitsOf(int device) {
    return kDevices[std::clamp(device, 0, kDeviceCount - 1)];
}

const VideoLevel* FindVideoLevel(const std::string& codec, int level) {
    const VideoLevel* highest = nullptr;
    for (const VideoLevel& entry : kLevels) {
        if (codec != entry.codec)
            continue;
        if (entry.level == level)
            return &entry;
        highest = &entry;
    }
    // Without a level the encoder of H.264 picks its own; the others code at their highest.
    return codec == "libx264" ? nullptr : highest;
}

double CappedFrameRate(double sourceRate, double ceiling) {
    if (sourceRate <= 0 || ceiling <= 0)
        return 0;
    return sourceRate / std::ceil(sourceRate / ceiling - 1e-6);
}

void ApplyDeviceLimits(CommandArgs& command, int device, const SourceFacts& source) {
    if (!IsConverter(command) || command.size() < 3)
        return;
    std::size_t options = OutputOptionsStart(command);
    std::size_t vcodec = Find(command, options, "-vcodec");
    if (!vcodec || command[vcodec + 1] == "copy" || Find(command, options, "-vn"))
        return;
    const DeviceLimits& limits = LimitsOf(device);
    LimitFrameRate(command, options, limits, source);
    LimitBitrate(command, options, command[vcodec + 1]);
    if (limits.soundRequired && source.known && !source.hasAudio && !Find(command, options, "-an"))
        Insert(command, {kSilentAudioOption});
}

std::string CheckDeviceLimits(const OutputFacts& output, int device) {
    const DeviceLimits& limits = LimitsOf(device);
    if (!output.hasVideo)
        return {};
    if (output.frameRate > limits.maxFrameRate + 0.01)
        return FormatText(
            Translate("DeviceLimits", "%.2f pictures per second, more than the device plays (%.0f)")
                .c_str(),
            output.frameRate, limits.maxFrameRate);
    if (output.width > limits.maxWidth || output.height > limits.maxHeight)
        return FormatText(
            Translate("DeviceLimits", "pictures of %dx%d, larger than the device plays (%dx%d)")
                .c_str(),
            output.width, output.height, limits.maxWidth, limits.maxHeight);
    if (!output.pixelFormat.empty() && output.pixelFormat != limits.pixelFormat)
        return FormatText(
            Translate("DeviceLimits", "pictures coded as %s, which the device does not play")
                .c_str(),
            output.pixelFormat.c_str());
    if (limits.soundRequired && !output.hasAudio)
        return Translate("DeviceLimits", "no sound track, which the device needs");
    const auto& codecs = limits.audioCodecs;
    if (output.hasAudio &&
        std::find(codecs.begin(), codecs.end(), output.audioCodec) == codecs.end())
        return FormatText(
            Translate("DeviceLimits", "%s sound, which the device does not play").c_str(),
            output.audioCodec.c_str());
    return {};
}
