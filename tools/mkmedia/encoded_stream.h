#pragma once

#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// A failure of the media libraries while writing a clip, with a readable reason.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws MediaError with `what` and the library's text for `code` when `code` is negative.
int check(int code, const std::string& what);

// An encoder feeding one stream of the muxer. Packets are shifted by the stream's start
// offset so a stream can begin after the other ones.
class EncodedStream {
public:
    EncodedStream(AVFormatContext* muxer, const char* encoderName, double startSeconds);
    ~EncodedStream();
    EncodedStream(const EncodedStream&) = delete;
    EncodedStream& operator=(const EncodedStream&) = delete;

    const AVCodec* codec() const { return codec_; }
    AVCodecContext* context() { return context_; }
    AVStream* stream() { return stream_; }

    // Opens the encoder once the caller has set its parameters.
    void open(AVDictionary** options = nullptr);
    // Encodes `frame` (nullptr drains the encoder) and writes the packets it gives.
    void send(const AVFrame* frame);

private:
    void writePackets();

    AVFormatContext* muxer_;
    const AVCodec* codec_;
    AVCodecContext* context_ = nullptr;
    AVStream* stream_ = nullptr;
    AVPacket* packet_ = nullptr;
    double startSeconds_;
};
