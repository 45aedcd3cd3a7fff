#pragma once

#include "tools/mkmedia/clip_options.h"
#include "tools/mkmedia/encoded_stream.h"
#include "tools/mkmedia/track.h"

struct SwsContext;

// The picture stream: one frame per 1/rate with the frame index drawn on it.
class VideoTrack : public Track {
public:
    VideoTrack(AVFormatContext* muxer, const std::string& encoderName, const ClipOptions& options,
               double startSeconds);
    ~VideoTrack() override;

    void open() override;
    void encodeNext() override;

private:
    void setUpEncoder(const ClipOptions& options);
    AVFrame* drawFrame();

    EncodedStream encoder_;
    AVFrame* picture_ = nullptr;   // drawn in YUV 4:2:0
    AVFrame* converted_ = nullptr; // in the encoder's format, when it differs
    SwsContext* scaler_ = nullptr;
    int firstIndex_;
    int border_;
    int64_t frameCount_;
};
