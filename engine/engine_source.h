// Registered sources: a caller can serve an input path itself. An "-i" of a registered path
// reads the source's streams and packets instead of opening a file.
#pragma once

#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVPacket;

namespace engine {

class EngineSource {
public:
    virtual ~EngineSource() = default;
    // Adds the source's streams to `context` (avformat_new_stream) with their codec
    // parameters (decoders are found by codec_id), time base, r_frame_rate and avg_frame_rate
    // for video, and start_time where known; context->start_time, when set, is the input's
    // time 0. Returns 0 or a negative AVERROR code. The engine never probes a source.
    virtual int open(AVFormatContext* context) = 0;
    // Fills `packet` with the next packet (stream_index, pts/dts in the stream's time base).
    // Returns 0, AVERROR_EOF at the end, or another negative AVERROR code when the input
    // cannot be read further (the conversion then fails).
    virtual int read_packet(AVPacket* packet) = 0;
    // Called before open with the call's thread count ("-threads", 1 by default): a source
    // may then read and decode on threads of its own.
    virtual void use_threads(int) {}
    // Moves to `microseconds` from the start; returns 0 or a negative AVERROR code.
    virtual int seek(int64_t microseconds);
    // Called when the engine closes the input; the source may be opened again later.
    virtual void close() {}
};

// Serves `path` with `source` from now on (the caller keeps ownership); a null source
// removes the registration.
void register_source(const std::string& path, EngineSource* source);

// The source registered for `path`, or null.
EngineSource* find_source(const std::string& path);

} // namespace engine
