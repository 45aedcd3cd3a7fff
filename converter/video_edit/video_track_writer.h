#pragma once

#include "converter/video_edit/encoder_stream.h"
#include "converter/video_edit/write_settings.h"

#include <string>

struct SwsContext;

// Turns decoded pictures into the output's pictures: scaled to the chosen size and placed
// on the chosen frame rate, repeating or dropping pictures as the rates differ.
class CVideoTrackWriter {
public:
    CVideoTrackWriter() = default;
    ~CVideoTrackWriter();
    CVideoTrackWriter(const CVideoTrackWriter&) = delete;
    CVideoTrackWriter& operator=(const CVideoTrackWriter&) = delete;

    bool Open(AVFormatContext* output, const char* encoder, const WriteSettings& settings,
              AVRational sourceRate, std::string& error);

    // A decoded picture shown from `seconds` after the start of the range; fills the output
    // pictures up to that time with the picture before it. Pictures are written for times
    // before `length` only.
    bool Push(const AVFrame* picture, double seconds, double length, std::string& error);
    // Ends the track: the last picture lasts one source frame, then the encoder drains.
    bool Finish(double length, std::string& error);

    double Position() const; // seconds of pictures written
    int64_t Pictures() const { return written_; }
    bool Done() const { return done_; }

private:
    bool FillUntil(double seconds, std::string& error);
    bool ScalePending(std::string& error);

    CEncoderStream encoder_;
    SwsContext* scaler_ = nullptr;
    // The last picture as decoded (a reference, scaled only once an output time needs it, so
    // pictures that are dropped cost nothing) and scaled.
    AVFrame* pending_ = nullptr;
    AVFrame* current_ = nullptr;
    bool hasCurrent_ = false;
    double currentSeconds_ = 0;
    double sourceFrameSeconds_ = 0.04;
    AVRational rate_{25, 1};
    int64_t written_ = 0;
    bool done_ = false;
};

// The frame rate for `framesPerSecond`, in the exact NTSC form for 23.976, 29.97 and 59.94.
AVRational FrameRateOf(double framesPerSecond);
