// An input file opened while parsing ("-i"), with one decoder context per stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;

namespace engine {

class EngineSource;

struct OpenedInput {
    std::string filename;
    AVFormatContext* context = nullptr;
    EngineSource* source = nullptr;        // set when a registered source serves the name
    std::vector<AVCodecContext*> decoders; // one per stream, set up from the settings
    int64_t ts_offset = 0;                 // microseconds added to every time stamp
    bool rate_emulate = false;             // -re was in force when it was opened

    OpenedInput() = default;
    OpenedInput(const OpenedInput&) = delete;
    OpenedInput& operator=(const OpenedInput&) = delete;
    ~OpenedInput();

    // Reads the next packet from the file or the source; 0 or a negative AVERROR code.
    int read_packet(AVPacket* packet);
};

} // namespace engine
