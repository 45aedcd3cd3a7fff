#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// One encoder and the output stream it fills.
class CEncoderStream {
public:
    CEncoderStream() = default;
    ~CEncoderStream();
    CEncoderStream(const CEncoderStream&) = delete;
    CEncoderStream& operator=(const CEncoderStream&) = delete;

    // Finds the encoder (by name, or the container's own for `type` when `name` is null),
    // checks the container can hold it and adds the stream. The caller then sets the
    // context's parameters and calls Open.
    bool Create(AVFormatContext* output, const char* name, AVMediaType type, std::string& error);
    bool Open(std::string& error);

    const AVCodec* Codec() const { return codec_; }
    AVCodecContext* Context() { return context_; }
    const AVCodecContext* Context() const { return context_; }

    // Encodes `frame` (nullptr drains the encoder) and writes the packets it gives.
    bool Send(const AVFrame* frame, std::string& error);

private:
    AVFormatContext* output_ = nullptr;
    const AVCodec* codec_ = nullptr;
    AVCodecContext* context_ = nullptr;
    AVStream* stream_ = nullptr;
    AVPacket* packet_ = nullptr;
};
