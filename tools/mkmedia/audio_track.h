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
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    void open() override;
    bool finished() const override { return flushed_; }
    double nextTime() const override;
    void encodeNext() override;

private:
    void setUpEncoder(const ClipOptions& options);
    void fillTone(int samples);

    EncodedStream encoder_;
    AVFrame* frame_ = nullptr;
    double toneHz_;
    int64_t sampleCount_;
    int64_t next_ = 0;
    double startSeconds_;
    bool flushed_ = false;
};
