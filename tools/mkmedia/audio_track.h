#pragma once

#include "tools/mkmedia/clip_options.h"
#include "tools/mkmedia/encoded_stream.h"
#include "tools/mkmedia/track.h"

// One audio stream: a sine tone at half of full scale on every channel.
class AudioTrack : public Track {
public:
    AudioTrack(AVFormatContext* muxer, const std::string& encoderName, const ClipOptions& options,
               int streamNumber, double startSeconds);
    ~AudioTrack() override;

    void open() override;
    void encodeNext() override;

private:
    void setUpEncoder(const ClipOptions& options);
    void fillTone(int samples);

    EncodedStream encoder_;
    AVFrame* frame_ = nullptr;
    double toneHz_;
    int64_t sampleCount_;
};
