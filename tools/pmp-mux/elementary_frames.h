#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
}

// The frames of the first video or audio stream of a media file, one coded frame at a time,
// in the form a PMP file stores them, since a PMP reader gives its decoders no configuration
// of their own: MP3 split into single frames, AAC with an ADTS header on every frame, H.264
// with start codes and MPEG-4 Part 2 with its configuration before every key frame.
class ElementaryFrames {
public:
    ElementaryFrames() = default;
    ~ElementaryFrames();
    ElementaryFrames(const ElementaryFrames&) = delete;
    ElementaryFrames& operator=(const ElementaryFrames&) = delete;

    // Opens `path` and finds its first stream of `type`. False with `error` set on failure.
    bool open(const std::string& path, AVMediaType type, std::string& error);

    // The next frame's bytes and key flag; false at the end of the stream or on a read error
    // (then `error` is set).
    bool next(std::vector<uint8_t>& data, bool& key, std::string& error);

    const AVCodecParameters* parameters() const { return stream_->codecpar; }
    const AVStream* stream() const { return stream_; }
    AVRational guessedFrameRate() const;

private:
    bool openVideoFilter(std::string& error);
    bool readPacket(std::string& error);
    bool filterPacket(std::string& error);
    bool takeParsedFrame(std::vector<uint8_t>& data);
    void copyFrame(const uint8_t* bytes, int size, std::vector<uint8_t>& data) const;

    AVFormatContext* input_ = nullptr;
    AVStream* stream_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVBSFContext* videoFilter_ = nullptr;
    AVCodecParserContext* parser_ = nullptr; // MP3 only
    AVCodecContext* parserCodec_ = nullptr;
    const uint8_t* pending_ = nullptr; // unparsed rest of the packet
    int pendingSize_ = 0;
    bool ended_ = false;
};

// The library's text for an error code.
std::string mediaErrorText(int code);
