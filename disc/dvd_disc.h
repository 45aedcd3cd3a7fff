// A DVD-Video disc read from its navigation files: title sets, their titles with cells,
// chapters, audio tracks and subtitle streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct dvd_reader_s;

struct DvdCell {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    double start = 0; // seconds from the title's start
    double duration = 0;
    std::vector<uint32_t> vobuSectors; // where the cell's video object units begin
};

struct DvdChapter {
    double start = 0;
    double end = 0;
};

// An audio track or subtitle stream: its name for the user and the stream id it has in the
// program stream as libavformat reports it (0x80 AC-3, 0x1c0 MPEG, 0xa0 LPCM, 0x20 subtitles).
struct DvdStream {
    int id = 0;
    std::string name;
};

struct DvdTitle {
    int titleSet = 0; // 1-based VTS number
    double length = 0;
    std::vector<DvdCell> cells;
    std::vector<DvdChapter> chapters;
    std::vector<DvdStream> audio;
    std::vector<DvdStream> subtitles;
    uint32_t palette[16] = {}; // the subtitle colours, as 0x00YYCrCb
    bool wide = false;         // 16:9 pictures
    bool aspectKnown = true;   // false: the tables' aspect code is reserved
};

class CDvdDisc {
public:
    CDvdDisc();
    ~CDvdDisc();
    CDvdDisc(const CDvdDisc&) = delete;
    CDvdDisc& operator=(const CDvdDisc&) = delete;

    // Reads the disc in `folder` (a folder holding VIDEO_TS, a device or an image). False when
    // it holds no readable DVD-Video; damaged title sets are left out.
    bool Open(const std::string& folder);
    void Close();
    bool IsOpen() const { return m_reader != nullptr; }

    int TitleSetCount() const { return static_cast<int>(m_titleSets.size()); }
    // The titles of title set `index` (0-based), in their order within the set.
    const std::vector<DvdTitle>& Titles(int index) const;
    const DvdTitle* Title(int titleSetIndex, int titleIndex) const;

    dvd_reader_s* Reader() const { return m_reader; }
    const std::string& Folder() const { return m_folder; }

    // The disc ID of the disc in `folder` as libdvdread computes it from the navigation files,
    // 32 hex digits; empty when Open would refuse the disc. Its title sets are not read.
    static std::string ReadDiscId(const std::string& folder);

    // True when the first title's video is still scrambled after reading, which happens when
    // the disc is CSS-protected and the CSS library is missing.
    bool IsScrambled() const;

private:
    std::vector<DvdTitle> readTitleSet(int titleSet) const;

    dvd_reader_s* m_reader = nullptr;
    std::string m_folder;
    std::vector<std::vector<DvdTitle>> m_titleSets;
};

// libdvdread's reader with its log messages kept quiet; null when `path` holds no DVD.
dvd_reader_s* OpenDvdReader(const std::string& path);
