// The DVD source: serves the placeholder input to the engine. On every opening it delivers the
// selection it was last handed (by the engine job of the run) as one input whose time 0 is
// the range's start: pictures at the chosen frame rate with the
// chosen subtitle drawn in, and the chosen audio track (silence when there is none) as 48 kHz
// stereo. When the engine runs with more than one thread, the disc is read and decoded on a
// thread of its own, a few pictures ahead of the engine.
#pragma once

#include "disc/dvd_disc.h"
#include "disc/packet_read_ahead.h"
#include "disc/source_selection.h"
#include "disc/title_range.h"
#include "engine/engine_source.h"

#include <string>

class CDvdSource : public engine::EngineSource, public ISourceSelectionTarget {
public:
    CDvdSource();
    ~CDvdSource() override;

    void SelectSource(const SourceSelection& selection) override { m_selection = selection; }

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

    SourceSelection m_selection;
    int m_threads = 1;
    CDvdDisc m_disc;
    CTitleRange m_range;
    CPacketReadAhead m_readAhead;
};

// Serves the placeholder path from now on with the process's DVD source.
void RegisterDvdSource();
