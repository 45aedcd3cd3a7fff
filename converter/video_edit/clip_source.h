#pragma once

#include "converter/video_edit/media_opening.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Receives the pictures and sound a clip source decodes, with their times in seconds from
// the start of the file (NaN when the file gives none).
class IClipFrameSink {
public:
    virtual ~IClipFrameSink() = default;
    virtual bool OnVideoFrame(const AVFrame* frame, double seconds) = 0;
    virtual bool OnAudioFrame(const AVFrame* frame, double seconds) = 0;
};

// A media file opened for decoding its first video stream and (when the library can decode
// it) its first audio stream, one packet at a time.
class CClipSource {
public:
    CClipSource() = default;
    ~CClipSource();
    CClipSource(const CClipSource&) = delete;
    CClipSource& operator=(const CClipSource&) = delete;

    // Opens the file without its decoders: enough for Duration(). False with `error` set
    // when the file cannot be read, is not a regular file or takes too long to open.
    bool OpenFile(const std::string& path, std::string& error);
    // Opens the file and its decoders. False with a readable `error` when the file cannot be
    // read or its video not decoded.
    bool Open(const std::string& path, std::string& error);

    const std::string& Path() const { return path_; }
    double Duration() const; // seconds, 0 when the file does not say
    const AVCodecContext* VideoDecoder() const { return video_; }
    AVRational VideoFrameRate() const; // the source's own, {0, 1} when unknown
    const AVCodecContext* AudioDecoder() const { return audio_; } // nullptr without sound

    // Moves to the last key picture at or before `seconds`.
    void SeekTo(double seconds);

    enum class ReadResult { Frames, End, Failed };
    // Decodes the next packet and hands its frames to `sink`; at the end of the file drains
    // the decoders first. Failed when the sink refused a frame.
    ReadResult ReadNext(IClipFrameSink& sink);

private:
    bool OpenDecoder(int streamIndex, AVCodecContext*& decoder);
    bool Drain(AVCodecContext* decoder, const AVStream* stream, IClipFrameSink& sink);
    double SecondsOf(const AVFrame* frame, const AVStream* stream) const;

    std::string path_;
    MediaOpenDeadline deadline_; // the library asks it for as long as input_ is open
    AVFormatContext* input_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    const AVStream* videoStream_ = nullptr;
    const AVStream* audioStream_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    bool ended_ = false;
};
