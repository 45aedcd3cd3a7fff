// The DVD source: serves the placeholder input to the engine. On every opening it reads the
// selection the ripper wrote under "Software\\doru\\Param" and delivers that title range as
// one input whose time 0 is the range's start: pictures at the chosen frame rate with the
// chosen subtitle drawn in, and the chosen audio track (silence when there is none) as 48 kHz
// stereo.
#pragma once

#include "disc/dvd_disc.h"
#include "disc/title_decoder.h"
#include "engine/engine_source.h"

#include <string>

class CRegistry;

struct SourceSelection {
    std::string path;
    int audio = 0;
    int subtitle = 0;
    int titleIndex = 0;    // "title set": the title's index within its set
    int titleSetIndex = 0; // "title": the set's index
    double start = 0;
    double end = 0;
    int frameRateIndex = 3; // "fps"
};

// The selection as the registry holds it; missing or unreadable entries read as 0.
SourceSelection ReadSourceSelection(const CRegistry& registry);

class CDvdSource : public engine::EngineSource {
public:
    explicit CDvdSource(const CRegistry& registry);
    ~CDvdSource() override;

    int open(AVFormatContext* context) override;
    int read_packet(AVPacket* packet) override;
    int seek(int64_t microseconds) override;
    void close() override;

private:
    int startAt(double offset);
    int addStreams(AVFormatContext* context);
    int videoPacket(AVPacket* packet);
    int audioPacket(AVPacket* packet);
    bool videoDone() const;
    bool audioDone() const;

    const CRegistry& m_registry;
    SourceSelection m_selection;
    CDvdDisc m_disc;
    CTitleDecoder m_decoder;
    AVRational m_frameRate{30000, 1001};
    int64_t m_frameCount = -1; // pictures to deliver; -1: to the end of the title
    int64_t m_frameIndex = 0;  // next picture
    int64_t m_audioFrames = 0; // sound frames delivered
    int64_t m_audioOrigin = 0; // timeline frame of the range's start
    AVFrame* m_held = nullptr; // the picture showing now
    AVFrame* m_next = nullptr; // the one after it
    double m_heldTime = 0;
    double m_nextTime = 0;
    bool m_haveNext = false;
    bool m_titleEnded = false;
    int m_videoStream = 0;
    int m_audioStream = 1;
};

// Serves the placeholder path from now on with the DVD source over the current user's
// registry.
void RegisterDvdSource();
