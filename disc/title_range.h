// A title range of a disc as one timeline of packets: pictures at the chosen frame rate (the
// picture showing at each frame's time, as a reference to the decoded frame) and the chosen
// audio track as 48 kHz stereo blocks, interleaved by time, time 0 at the range's start.
#pragma once

#include "disc/dvd_disc.h"
#include "disc/frame_shells.h"
#include "disc/title_decoder.h"

#include <cstdint>

struct AVBufferPool;
struct AVFrame;
struct AVPacket;

struct TitleRangeChoice {
    int titleSetIndex = 0;
    int titleIndex = 0;
    int audio = 0;
    int subtitle = 0;
    double start = 0;
    double end = 0; // 0: to the end of the title
    AVRational frameRate{30000, 1001};
};

class CTitleRange {
public:
    static constexpr int kVideoStream = 0;
    static constexpr int kAudioStream = 1;

    CTitleRange();
    ~CTitleRange();
    CTitleRange(const CTitleRange&) = delete;
    CTitleRange& operator=(const CTitleRange&) = delete;

    // Opens the range on `disc` (which must stay open) and takes its first picture; 0 or a
    // negative AVERROR code.
    int Open(const CDvdDisc& disc, const TitleRangeChoice& choice);
    void Close();

    // Goes on from `offset` seconds into the range; 0 or a negative AVERROR code.
    int StartAt(double offset);

    // The next packet; 0, AVERROR_EOF at the end of the range (or of the title, when it ends
    // first), AVERROR(EIO) when the disc could not be read further.
    int Next(AVPacket* packet);

    // Known once open.
    int64_t FrameCount() const { return m_frameCount; }
    const AVFrame& FirstPicture() const { return *m_held; }
    AVRational SampleAspect() const { return m_decoder.SampleAspect(); }
    AVRational FrameRate() const { return m_choice.frameRate; }

private:
    int videoPacket(AVPacket* packet);
    int audioPacket(AVPacket* packet);
    int titleEnded(AVPacket* packet);
    int64_t audioFrameCount() const;
    bool videoDone() const;
    bool audioDone() const;

    TitleRangeChoice m_choice;
    CTitleDecoder m_decoder;
    CFrameShells m_shells;
    AVBufferPool* m_soundBlocks = nullptr;
    int64_t m_frameCount = -1; // pictures to deliver
    int64_t m_frameIndex = 0;  // next picture
    int64_t m_audioFrames = 0; // sound frames delivered
    int64_t m_audioOrigin = 0; // timeline frame of the range's start
    AVFrame* m_held = nullptr; // the picture showing now
    AVFrame* m_next = nullptr; // the one after it
    double m_heldTime = 0;
    double m_nextTime = 0;
    bool m_haveNext = false;
};
