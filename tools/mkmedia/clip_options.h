#pragma once

#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

// What mkmedia is asked to write.
struct ClipOptions {
    std::string output;     // file name, or "-" for standard output
    std::string format;     // muxer name; empty: guessed from the output's name
    std::string videoCodec; // encoder name; empty: the muxer's default; "none": no video
    std::string audioCodec; // encoder name; empty: the muxer's default; "none": no audio
    std::string pixFmt;     // empty: the encoder's 4:2:0 format, or its first
    int width = 320;
    int height = 240;
    AVRational frameRate{25, 1};
    AVRational displayAspect{0, 1}; // 0: square pixels
    double duration = 2.0;          // seconds, of each stream
    long videoBitrate = 0;          // 0: encoder default
    long audioBitrate = 0;
    int gopSize = 12;
    int audioStreams = 1;
    int channels = 2;
    int sampleRate = 44100;
    std::vector<double> tones;          // Hz per audio stream
    std::vector<std::string> languages; // per audio stream
    double audioOffset = 0;             // seconds the audio starts after the picture (< 0: before)
    int firstIndex = 0;                 // index drawn on the first frame
    int border = 0;                     // white pixels around the picture's edges
    std::string title;
    bool subtitlePicture = false; // write one PNG subtitle picture instead of a clip

    double toneOf(int stream) const;
};

extern const char* const kMkmediaHelp;

// Parses the command line; on a mistake returns nothing and sets `error`.
std::optional<ClipOptions> parseClipOptions(int argc, char** argv, std::string& error);
