#pragma once

// Demuxes one stream of a file and decodes it frame by frame, for the readers in
// media_probe.h. Internal to the test support library.

#include <functional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace testsupport {

// The library's text for an error code.
std::string avErrorText(int code);

class DecodedStream {
public:
    DecodedStream() = default;
    ~DecodedStream();
    DecodedStream(const DecodedStream&) = delete;
    DecodedStream& operator=(const DecodedStream&) = delete;

    // Opens the `ordinal`-th stream of `type` in `path`; false with `error` set on failure.
    bool open(const std::string& path, AVMediaType type, int ordinal, std::string& error);

    // Hands every decoded frame to `onFrame` until it returns false or the stream ends.
    // False with `error` set when reading or decoding fails.
    bool forEachFrame(const std::function<bool(const AVFrame*)>& onFrame, std::string& error);

    const AVStream* stream() const { return stream_; }
    const AVCodecContext* decoder() const { return decoder_; }

private:
    // Receives the frames the decoder has ready; false once `onFrame` asked to stop.
    bool drain(const std::function<bool(const AVFrame*)>& onFrame, std::string& error);

    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVStream* stream_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
};

} // namespace testsupport
