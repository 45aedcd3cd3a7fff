// The authored test disc and damaged copies of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string PatternDisc() {
    return DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc/";
}

// Title 1 of set 1: the chapters start at these times (cell boundaries at 29.97 frames/s).
inline constexpr double kChapter2Start = 301 * 1001.0 / 30000.0;

// A copy of the test disc in `folder` (returned with a trailing "/").
inline std::string DiscCopy(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(PatternDisc() + "VIDEO_TS", folder + "/VIDEO_TS");
    return folder + "/";
}

// A copy of the test disc in `folder` whose file `name` is cut to `bytes`.
inline std::string DamagedCopy(const std::string& folder, const char* name, uintmax_t bytes) {
    std::string disc = DiscCopy(folder);
    std::filesystem::resize_file(disc + "VIDEO_TS/" + name, bytes);
    return disc;
}

// Big-endian numbers in a navigation file, as the disc's tables store them.
inline uint32_t ReadBigEndian(const std::string& path, uint64_t offset, int bytes) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<uint8_t>(in.get());
    return value;
}

inline void WriteBigEndian(const std::string& path, uint64_t offset, int bytes, uint32_t value) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    for (int i = bytes - 1; i >= 0; --i)
        out.put(static_cast<char>(value >> (8 * i)));
}

// Moves the time stamps of one packet of a VOB by `shift` seconds: the first packet of
// stream `streamId` (0xe0 video, 0xbd private stream 1 with sub-stream `substream`) stamped
// `at` seconds or more after the file's first such packet. False when there is none.
inline bool ShiftPacketStamps(const std::string& path, int streamId, int substream, double at,
                              double shift) {
    std::fstream vob(path, std::ios::binary | std::ios::in | std::ios::out);
    auto readStamp = [](const uint8_t* b) {
        return (int64_t(b[0] & 0x0e) << 29) | (int64_t(b[1]) << 22) | (int64_t(b[2] & 0xfe) << 14) |
               (int64_t(b[3]) << 7) | (b[4] >> 1);
    };
    auto writeStamp = [](uint8_t* b, int64_t stamp) {
        stamp &= (int64_t{1} << 33) - 1;
        b[0] = static_cast<uint8_t>((b[0] & 0xf0) | ((stamp >> 29) & 0x0e) | 1);
        b[1] = static_cast<uint8_t>(stamp >> 22);
        b[2] = static_cast<uint8_t>(((stamp >> 14) & 0xfe) | 1);
        b[3] = static_cast<uint8_t>(stamp >> 7);
        b[4] = static_cast<uint8_t>(((stamp << 1) & 0xfe) | 1);
    };
    int64_t first = -1;
    uint8_t sector[2048];
    for (std::streamoff offset = 0; vob.read(reinterpret_cast<char*>(sector), sizeof sector);
         offset += sizeof sector) {
        size_t pes = 14 + (sector[13] & 7);
        if (sector[3] != 0xba || pes + 14 > sizeof sector || sector[pes + 3] != streamId ||
            !(sector[pes + 7] & 0x80))
            continue;
        if (streamId == 0xbd && sector[pes + 9 + sector[pes + 8]] != substream)
            continue;
        int64_t stamp = readStamp(sector + pes + 9);
        if (first < 0)
            first = stamp;
        if (stamp - first < at * 90000)
            continue;
        int64_t delta = static_cast<int64_t>(shift * 90000);
        writeStamp(sector + pes + 9, stamp + delta);
        if (sector[pes + 7] & 0x40) // a decoding stamp follows
            writeStamp(sector + pes + 14, readStamp(sector + pes + 14) + delta);
        vob.seekp(offset);
        vob.write(reinterpret_cast<const char*>(sector), sizeof sector);
        return true;
    }
    return false;
}
