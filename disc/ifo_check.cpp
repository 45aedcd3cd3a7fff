#include "disc/ifo_check.h"

#include <cstring>
#include <dvdread/dvd_reader.h>

namespace {

constexpr size_t kSector = DVD_VIDEO_LB_LEN;
constexpr int kMaxTitleSets = 99;
constexpr int kMaxTitles = 99;
// Counts the library itself refuses beyond; its paths for refusing a table are where it has
// gone wrong before, so such a table is never handed to it.
constexpr size_t kMaxChains = 9999;
constexpr size_t kMaxCommands = 255;

// Byte positions in the headers.
constexpr size_t kVmgTitleSetCount = 0x3e;
constexpr size_t kVmgTitleTable = 0xc4;
constexpr size_t kVtsChapterTable = 0xc8;
constexpr size_t kVtsProgramChainTable = 0xcc;
constexpr size_t kVtsUnitMap = 0xe4;

// Sizes of the records in the tables.
constexpr size_t kTableHeader = 8;
constexpr size_t kTitleEntry = 12;
constexpr size_t kChainEntry = 8;
constexpr size_t kProgramChain = 236;
constexpr size_t kCellPlayback = 24;
constexpr size_t kCellPosition = 4;
constexpr size_t kCommand = 8;

// A table inside the file: [begin, end) in bytes, reached only through checked reads.
class Span {
public:
    Span(const std::vector<uint8_t>& file, size_t begin, size_t end)
        : m_file(file), m_begin(begin), m_end(end) {}

    bool Holds(size_t offset, size_t bytes) const {
        return offset <= m_end - m_begin && bytes <= m_end - m_begin - offset;
    }
    size_t Size() const { return m_end - m_begin; }
    uint32_t U8(size_t offset) const { return m_file[m_begin + offset]; }
    uint32_t U16(size_t offset) const { return U8(offset) << 8 | U8(offset + 1); }
    uint32_t U32(size_t offset) const { return U16(offset) << 16 | U16(offset + 2); }
    // The part [offset, offset + bytes); the caller checked it with Holds.
    Span Part(size_t offset, size_t bytes) const {
        return Span(m_file, m_begin + offset, m_begin + offset + bytes);
    }

private:
    const std::vector<uint8_t>& m_file;
    size_t m_begin;
    size_t m_end;
};

// The table whose sector number is stored at `pointer` in the header: it starts with a
// count and the position of its last byte at offset `lastByteAt`. Nothing when the sector
// is 0 or the table does not fit the file.
std::optional<Span> tableAt(const std::vector<uint8_t>& file, size_t pointer, size_t lastByteAt) {
    Span whole(file, 0, file.size());
    if (!whole.Holds(pointer, 4))
        return std::nullopt;
    size_t start = static_cast<size_t>(whole.U32(pointer)) * kSector;
    if (start == 0 || !whole.Holds(start, lastByteAt + 4))
        return std::nullopt;
    size_t length = static_cast<size_t>(whole.U32(start + lastByteAt)) + 1;
    if (!whole.Holds(start, length))
        return std::nullopt;
    return whole.Part(start, length);
}

bool hasIdentifier(const std::vector<uint8_t>& file, const char* identifier) {
    return file.size() >= kSector && std::memcmp(file.data(), identifier, 12) == 0;
}

// Commands before, after and per cell: a header of three counts and the table's last byte.
bool commandsSound(const Span& table, size_t offset) {
    if (!table.Holds(offset, kTableHeader))
        return false;
    size_t count = table.U16(offset) + table.U16(offset + 2) + table.U16(offset + 4);
    size_t length = table.U16(offset + 6) + 1;
    return count <= kMaxCommands && length >= kTableHeader + count * kCommand &&
           table.Holds(offset, length);
}

// A part of a program chain: absent (offset 0, which the library reads as a missing table
// and the disc library then leaves the title out) or within the chain's table.
bool partSound(const Span& table, size_t chain, size_t offset, size_t bytes) {
    return bytes == 0 || offset == 0 || table.Holds(chain + offset, bytes);
}

// A program chain at `offset` of its table: every part the library reads lies in the table.
// Counts that only the disc library interprets (programs beyond the cells, cell numbers in
// the program map) are checked where they are used.
bool programChainSound(const Span& table, size_t offset) {
    if (!table.Holds(offset, kProgramChain))
        return false;
    size_t programs = table.U8(offset + 2), cells = table.U8(offset + 3);
    size_t commands = table.U16(offset + 228);
    return partSound(table, offset, table.U16(offset + 230), programs) &&
           partSound(table, offset, table.U16(offset + 232), cells * kCellPlayback) &&
           partSound(table, offset, table.U16(offset + 234), cells * kCellPosition) &&
           (commands == 0 || commandsSound(table, offset + commands));
}

bool programChainTableSound(const std::vector<uint8_t>& file) {
    std::optional<Span> table = tableAt(file, kVtsProgramChainTable, 4);
    if (!table)
        return false;
    size_t count = table->U16(0);
    if (count == 0 || count > kMaxChains || !table->Holds(kTableHeader, count * kChainEntry))
        return false;
    for (size_t i = 0; i < count; ++i) {
        size_t chain = table->U32(kTableHeader + i * kChainEntry + 4);
        if (chain < kTableHeader + count * kChainEntry || !programChainSound(*table, chain))
            return false;
    }
    return true;
}

// Titles and their chapters: an offset per title into a list of (chain, program) pairs.
bool chapterTableSound(const std::vector<uint8_t>& file) {
    std::optional<Span> table = tableAt(file, kVtsChapterTable, 4);
    if (!table)
        return false;
    size_t count = table->U16(0);
    if (count == 0 || count > kMaxTitles || !table->Holds(kTableHeader, count * 4))
        return false;
    size_t previous = kTableHeader + count * 4;
    for (size_t t = 0; t < count; ++t) {
        size_t offset = table->U32(kTableHeader + t * 4);
        if (offset < previous || !table->Holds(offset, 0))
            return false;
        previous = offset;
    }
    return true;
}

// The map of video object units: its last byte, then a sector per unit. A missing map is
// allowed; positioning then starts at cell boundaries.
bool unitMapSound(const std::vector<uint8_t>& file) {
    Span whole(file, 0, file.size());
    if (whole.U32(kVtsUnitMap) == 0)
        return true;
    std::optional<Span> map = tableAt(file, kVtsUnitMap, 0);
    return map && map->Holds(0, 4) && map->Size() % 4 == 0;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadNavigationFileBytes(dvd_reader_s* reader, int titleSet,
                                                            bool backup) {
    dvd_read_domain_t domain = backup ? DVD_READ_INFO_BACKUP_FILE : DVD_READ_INFO_FILE;
    dvd_stat_t status{};
    if (DVDFileStat(reader, titleSet, domain, &status) != 0 || status.size <= 0 ||
        static_cast<uint64_t>(status.size) > kMaxNavigationFileBytes)
        return std::nullopt;
    dvd_file_t* file = DVDOpenFile(reader, titleSet, domain);
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(status.size));
    ssize_t read = DVDReadBytes(file, bytes.data(), bytes.size());
    DVDCloseFile(file);
    if (read <= 0)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(read));
    return bytes;
}

bool VmgTablesSound(const std::vector<uint8_t>& file) {
    if (!hasIdentifier(file, "DVDVIDEO-VMG"))
        return false;
    int sets = VmgTitleSetCount(file);
    if (sets < 1 || sets > kMaxTitleSets)
        return false;
    std::optional<Span> titles = tableAt(file, kVmgTitleTable, 4);
    if (!titles)
        return false;
    size_t count = titles->U16(0);
    return count >= 1 && count <= kMaxTitles && titles->Holds(kTableHeader, count * kTitleEntry);
}

int VmgTitleSetCount(const std::vector<uint8_t>& file) {
    Span whole(file, 0, file.size());
    return whole.Holds(kVmgTitleSetCount, 2) ? static_cast<int>(whole.U16(kVmgTitleSetCount)) : 0;
}

bool VtsTablesSound(const std::vector<uint8_t>& file) {
    return hasIdentifier(file, "DVDVIDEO-VTS") && chapterTableSound(file) &&
           programChainTableSound(file) && unitMapSound(file);
}

std::optional<NavigationFile> ReadSoundNavigationFile(dvd_reader_s* reader, int titleSet) {
    auto sound = titleSet == 0 ? VmgTablesSound : VtsTablesSound;
    for (bool backup : {false, true}) {
        std::optional<std::vector<uint8_t>> bytes =
            ReadNavigationFileBytes(reader, titleSet, backup);
        if (bytes && sound(*bytes))
            return NavigationFile{std::move(*bytes), backup};
    }
    return std::nullopt;
}
