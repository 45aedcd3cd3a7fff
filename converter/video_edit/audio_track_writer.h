#pragma once

#include "converter/video_edit/encoder_stream.h"

#include <cmath>
#include <string>

struct SwrContext;
struct AVAudioFifo;

// Turns decoded sound into the output's sound: resampled to what the encoder takes, cut to
// the range, and handed to the encoder in frames of the size it asks for.
class CAudioTrackWriter {
public:
    CAudioTrackWriter() = default;
    ~CAudioTrackWriter();
    CAudioTrackWriter(const CAudioTrackWriter&) = delete;
    CAudioTrackWriter& operator=(const CAudioTrackWriter&) = delete;

    bool Open(AVFormatContext* output, const char* encoder, const AVCodecContext* decoder,
              std::string& error);

    // Decoded sound starting `seconds` after the start of the range; what lies before the
    // range or after `length` is dropped.
    bool Push(const AVFrame* sound, double seconds, double length, std::string& error);
    // Ends the track: what the resampler and the queue hold is coded, then the encoder drains.
    bool Finish(std::string& error);

    double Position() const; // seconds of sound taken in
    bool Done() const { return done_; }

private:
    bool StartResampler(const AVFrame* sound, std::string& error);
    bool Convert(const AVFrame* sound, int64_t skip, std::string& error);
    bool EncodeQueued(bool all, std::string& error);
    bool QueueSilence(int64_t samples, std::string& error);
    bool GrowScratch(int samples, std::string& error);

    CEncoderStream encoder_;
    SwrContext* resampler_ = nullptr;
    AVAudioFifo* queue_ = nullptr;
    AVFrame* frame_ = nullptr;   // reused for every frame handed to the encoder
    AVFrame* scratch_ = nullptr; // the resampler's output, grown when a longer frame comes
    int scratchSamples_ = 0;
    int frameSamples_ = 1152;
    int64_t taken_ = 0;        // output samples queued so far
    int64_t limit_ = -1;       // output samples in the range, once known
    int64_t encoded_ = 0;      // samples handed to the encoder (its timestamps)
    double nextSeconds_ = NAN; // where the sound decoded so far ends
    bool started_ = false;
    bool done_ = false;
};
