#pragma once

#include "profiles/command_line.h"

#include <string>
#include <vector>

// What a device plays, one table per device: every file made for it is kept within these
// bounds when its command is filled, and checked against them once it is written.

// A video coding level: the bitrate and the rate-control buffer it allows.
struct VideoLevel {
    const char* codec; // the converter's encoder name: "libx264", "mpeg4", "h263", "mpeg2video"
    int profile;       // as the converter's "-vprofile" names it (-1: any)
    int level;         // as "-vlevel" names it
    int maxKbps;       // kbit/s
    int bufferKbit;    // the buffer that bitrate is measured against
};

struct DeviceLimits {
    double maxFrameRate;
    int maxWidth;
    int maxHeight;
    const char* pixelFormat;              // what every picture is coded as
    std::vector<VideoLevel> levels;       // the codings the device plays, the highest level of each
    std::vector<std::string> audioCodecs; // the library's names
    bool soundRequired;                   // a file without a sound track does not play
};

const DeviceLimits& LimitsOf(int device);

// The level a coding names, from the table of all levels the converter's encoders are given
// (the highest of the codec's levels when `level` is not in it); nullptr for codecs without one.
const VideoLevel* FindVideoLevel(const std::string& codec, int level);

// The rate to convert a source of `sourceRate` pictures per second at on a device that plays
// at most `ceiling`: the source's own rate, or a whole fraction of it (60 -> 30, 50 -> 25), so
// pictures are dropped evenly. 0 when the source's rate is unknown.
double CappedFrameRate(double sourceRate, double ceiling);

// What the program knows of a source before converting it.
struct SourceFacts {
    bool known = false; // the file could be read
    bool hasVideo = false;
    bool hasAudio = false;
    double frameRate = 0; // pictures per second, 0 when unknown
};

// Option that makes the converter give a source without sound a silent track.
inline constexpr const char* kSilentAudioOption = "-silentaudio";

// Keeps a filled converter command within the device's limits: a picture rate above the
// ceiling is lowered by dropping pictures evenly; a coding level without a rate ceiling gets its
// level's ("-maxrate", "-bufsize"); a source without sound gets a silent track where the device
// requires one. Commands of other programs, and steps that code no video, are left as they are.
void ApplyDeviceLimits(CommandArgs& command, int device, const SourceFacts& source);

// What a written file holds, as read back.
struct OutputFacts {
    bool hasVideo = false;
    bool hasAudio = false;
    double frameRate = 0;
    int width = 0;
    int height = 0;
    std::string pixelFormat;
    std::string audioCodec; // the library's name: "aac", "amr_nb", "mp3" ...
};

// Why a file written for the device breaks its limits, or "" when it keeps them.
std::string CheckDeviceLimits(const OutputFacts& output, int device);
