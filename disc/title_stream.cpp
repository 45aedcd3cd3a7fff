/*
 * Presents a title's cells as one byte stream through an AVIO read callback. Start makes a fresh
 * context at a sector of a cell. read then walks the cells' sector ranges in order and records, on
 * entering each cell, the stream offset and the first picture's 90 kHz time from that cell's
 * navigation pack. TitleTime uses those records to map a packet's byte position and time stamp to
 * title time, and VobuTime reads navigation packs directly to time a unit before reading starts.
 */
#include "disc/title_stream.h"

#include <algorithm>
#include <dvdread/dvd_reader.h>
#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

// 32 sectors of 2048 bytes make a 65536-byte read buffer.
constexpr int kSectorsPerRead = 32;
// MPEG time stamps are 33 bits, so differences are taken modulo 2^33.
constexpr int64_t kPtsWrap = int64_t{1} << 33;

// A navigation pack: pack header, system header, then private stream 2 holding the PCI.
bool isNavigationPack(const uint8_t* sector) {
    return sector[0] == 0 && sector[1] == 0 && sector[2] == 1 && sector[3] == 0xba &&
           sector[0x26] == 0 && sector[0x27] == 0 && sector[0x28] == 1 && sector[0x29] == 0xbf &&
           sector[0x2c] == 0;
}

} // namespace

CTitleStream::CTitleStream(dvd_reader_s* reader, const DvdTitle& title)
    : m_reader(reader), m_title(title) {}

CTitleStream::~CTitleStream() {
    // The buffer is freed through the context, because the context may have replaced the one it
    // was given.
    if (m_io)
        av_freep(&m_io->buffer);
    avio_context_free(&m_io);
    if (m_file)
        DVDCloseFile(m_file);
}

bool CTitleStream::openFile() {
    if (!m_file)
        m_file = DVDOpenFile(m_reader, m_title.titleSet, DVD_READ_TITLE_VOBS);
    return m_file != nullptr;
}

bool CTitleStream::Start(size_t cell, uint32_t sector) {
    if (!openFile() || cell >= m_title.cells.size())
        return false;
    if (m_io)
        av_freep(&m_io->buffer);
    avio_context_free(&m_io);
    int size = kSectorsPerRead * DVD_VIDEO_LB_LEN;
    auto* buffer = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(size)));
    m_io = avio_alloc_context(buffer, size, 0, this, readPacket, nullptr, nullptr);
    m_cell = cell;
    // The sector is clamped into the cell's range.
    m_sector = std::clamp(sector, m_title.cells[cell].firstSector, m_title.cells[cell].lastSector);
    // Offsets restart at 0 so that recorded cell starts match the byte positions libavformat
    // reports for this stream.
    m_offset = 0;
    m_readFailed = false;
    m_cellStarts.clear();
    // read records a cell only when it reaches the cell's first sector, so a start inside a cell
    // is recorded here. Its time base still comes from the cell's first unit.
    if (m_io && m_sector != m_title.cells[cell].firstSector)
        enterCell(cell); // reading begins inside the cell
    return m_io != nullptr;
}

int CTitleStream::readPacket(void* opaque, uint8_t* buffer, int size) {
    return static_cast<CTitleStream*>(opaque)->read(buffer, size);
}

int CTitleStream::read(uint8_t* buffer, int size) {
    // Cells already read past are skipped, and after the last one the stream ends.
    while (m_cell < m_title.cells.size() && m_sector > m_title.cells[m_cell].lastSector) {
        if (++m_cell < m_title.cells.size())
            m_sector = m_title.cells[m_cell].firstSector;
    }
    if (m_cell >= m_title.cells.size())
        return AVERROR_EOF;
    const DvdCell& cell = m_title.cells[m_cell];
    // The count is capped by the buffer and by the cell's remaining sectors. For example, a
    // 65536-byte buffer with 10 sectors left reads 10. A buffer under one sector yields 0 and
    // EINVAL.
    int sectors = static_cast<int>(std::min<uint32_t>(
        {static_cast<uint32_t>(size / DVD_VIDEO_LB_LEN), cell.lastSector - m_sector + 1}));
    if (sectors <= 0)
        return AVERROR(EINVAL);
    // The cell is recorded before its bytes are delivered, so its offset is that of its first
    // byte.
    if (m_sector == cell.firstSector)
        enterCell(m_cell);
    if (DVDReadBlocks(m_file, static_cast<int>(m_sector), static_cast<size_t>(sectors), buffer) !=
        sectors) {
        m_readFailed = true; // a damaged or truncated VOB ends the title here
        return AVERROR(EIO);
    }
    m_sector += static_cast<uint32_t>(sectors);
    m_offset += sectors * DVD_VIDEO_LB_LEN;
    return sectors * DVD_VIDEO_LB_LEN;
}

int64_t CTitleStream::vobuStartPts(uint32_t sector) {
    uint8_t buffer[DVD_VIDEO_LB_LEN];
    if (!openFile() || DVDReadBlocks(m_file, static_cast<int>(sector), 1, buffer) != 1 ||
        !isNavigationPack(buffer))
        return -1;
    pci_t pci;
    // The unit's start time comes from the PCI's general information.
    navRead_PCI(&pci, buffer + 0x2d);
    return pci.pci_gi.vobu_s_ptm;
}

void CTitleStream::enterCell(size_t cell) {
    m_cellStarts.push_back({m_offset, cell, vobuStartPts(m_title.cells[cell].firstSector)});
}

std::optional<double> CTitleStream::VobuTime(size_t cell, uint32_t sector) {
    int64_t base = vobuStartPts(m_title.cells[cell].firstSector);
    int64_t pts = vobuStartPts(sector);
    if (base < 0 || pts < 0)
        return std::nullopt;
    // For example, a base of 90000 and a unit time of 540000 place the unit 5 s after the cell's
    // start.
    return m_title.cells[cell].start + static_cast<double>(pts - base) / 90000.0;
}

double CTitleStream::TitleTime(int64_t pos, int64_t pts) {
    if (m_cellStarts.empty())
        return 0;
    // This finds the last cell start at or before `pos`. A position before the first record uses
    // the first one.
    auto after =
        std::upper_bound(m_cellStarts.begin(), m_cellStarts.end(), pos,
                         [](int64_t p, const CellStart& start) { return p < start.offset; });
    CellStart& start = after == m_cellStarts.begin() ? m_cellStarts.front() : *(after - 1);
    if (start.ptsBase < 0)
        start.ptsBase = pts; // no navigation pack: the first time stamp met stands in
    // The difference is wrapped into the range from -2^32 to 2^32. For example, a base of
    // 8589930000 and a pts of 4000 give 8592 ticks, about 0.095 s, across the wrap.
    int64_t delta = ((pts - start.ptsBase) % kPtsWrap + kPtsWrap) % kPtsWrap;
    if (delta > kPtsWrap / 2)
        delta -= kPtsWrap;
    return m_title.cells[start.cell].start + static_cast<double>(delta) / 90000.0;
}
