// The DVD source: serves the placeholder input to the engine. On every opening it reads the
// selection the ripper wrote under "Software\\doru\\Param" and delivers that title range as
// one input whose time 0 is the range's start: pictures at the chosen frame rate with the
// chosen subtitle drawn in, and the chosen audio track (silence when there is none) as 48 kHz
// stereo. When the engine runs with more than one thread, the disc is read and decoded on a
// thread of its own, a few pictures ahead of the engine.
#pragma once

#include "disc/dvd_disc.h"
#include "disc/packet_read_ahead.h"
#include "disc/title_range.h"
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

    void use_threads(int count) override { m_threads = count; }
    int open(AVFormatContext* context) override;
    int read_packet(AVPacket* packet) override;
    int seek(int64_t microseconds) override;
    void close() override;

    // Whether the disc is being read on a thread of its own now.
    bool ReadingAhead() const { return m_readAhead.Running(); }

private:
    int addStreams(AVFormatContext* context);
    int startReadingAhead();

    const CRegistry& m_registry;
    int m_threads = 1;
    CDvdDisc m_disc;
    CTitleRange m_range;
    CPacketReadAhead m_readAhead;
};

// Serves the placeholder path from now on with the DVD source over the current user's
// registry.
void RegisterDvdSource();
