// A title's cells read from the disc one after another as one MPEG program stream, for
// libavformat; it remembers where each cell begins so that time stamps found in the stream
// can be turned into times of the title.
#pragma once

#include "disc/dvd_disc.h"

#include <cstdint>
#include <optional>
#include <vector>

struct AVIOContext;
struct dvd_file_s;

class CTitleStream {
public:
    CTitleStream(dvd_reader_s* reader, const DvdTitle& title);
    ~CTitleStream();
    CTitleStream(const CTitleStream&) = delete;
    CTitleStream& operator=(const CTitleStream&) = delete;

    // Starts a fresh stream in cell `cell` at `sector` (a video object unit of the cell, or
    // its first sector); false when the title's video file cannot be opened.
    bool Start(size_t cell, uint32_t sector);

    // The title time at which the video object unit at `sector` of cell `cell` begins; nothing
    // when its navigation pack cannot be read.
    std::optional<double> VobuTime(size_t cell, uint32_t sector);
    AVIOContext* Io() const { return m_io; }
    // True once a sector of the title could not be read: the stream ended there, short.
    bool ReadFailed() const { return m_readFailed; }

    // The title time, in seconds, of the 90 kHz time stamp `pts` of a packet at byte `pos`.
    // A cell's time stamps count from the presentation time of its first picture.
    double TitleTime(int64_t pos, int64_t pts);

private:
    struct CellStart {
        int64_t offset;  // of the cell's first byte in the stream
        size_t cell;     // index into the title's cells
        int64_t ptsBase; // presentation time of its first picture, -1 until known
    };

    static int readPacket(void* opaque, uint8_t* buffer, int size);
    int read(uint8_t* buffer, int size);
    bool openFile();
    void enterCell(size_t cell);
    // The presentation time of the first picture of the unit at `sector`; -1 when unknown.
    int64_t vobuStartPts(uint32_t sector);

    dvd_reader_s* m_reader;
    const DvdTitle& m_title;
    dvd_file_s* m_file = nullptr;
    AVIOContext* m_io = nullptr;
    size_t m_cell = 0;
    uint32_t m_sector = 0; // next sector to read
    int64_t m_offset = 0;  // bytes delivered so far
    std::vector<CellStart> m_cellStarts;
    bool m_readFailed = false;
};
