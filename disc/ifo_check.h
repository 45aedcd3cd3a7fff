// Checks of a disc's navigation files before libdvdread parses them. A damaged file can make
// the library read past its buffers, free a table twice or hand back tables with missing
// parts, so every table the disc library reads, and every offset and count inside it, is
// checked against the file's length first; a damaged .IFO gives way to its .BUP copy.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct dvd_reader_s;

// The largest navigation file read; real ones hold a few hundred kilobytes.
inline constexpr size_t kMaxNavigationFileBytes = 32u << 20;

// Whether the bytes of a video manager file (VIDEO_TS.IFO) hold a sound header and title
// table.
bool VmgTablesSound(const std::vector<uint8_t>& file);

// Whether the bytes of a title set file (VTS_nn_0.IFO) hold a sound header, chapter table,
// program chain table (every chain's program map, cell tables and commands within it) and
// video object unit map.
bool VtsTablesSound(const std::vector<uint8_t>& file);

// The bytes of a navigation file as they are, unchecked: the .IFO of title set `titleSet`
// (0: the video manager), or its .BUP; nothing when it cannot be read or is larger than
// kMaxNavigationFileBytes.
std::optional<std::vector<uint8_t>> ReadNavigationFileBytes(dvd_reader_s* reader, int titleSet,
                                                            bool backup);

struct NavigationFile {
    std::vector<uint8_t> bytes;
    bool backup = false; // read from the .BUP copy
};

// The navigation file of title set `titleSet` (0: the video manager) whose tables check out:
// the .IFO, or the .BUP when the .IFO is damaged; nothing when neither is sound.
std::optional<NavigationFile> ReadSoundNavigationFile(dvd_reader_s* reader, int titleSet);

// The title set count of a video manager file that VmgTablesSound accepted.
int VmgTitleSetCount(const std::vector<uint8_t>& file);
