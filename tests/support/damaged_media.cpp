/*
 * Zeroes the payloads of AVI video chunks, so the file keeps its layout and stream headers but
 * yields no decodable picture, and writes such a copy of a file.
 */
#include "tests/support/damaged_media.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace testsupport {

int blankVideoChunks(std::string& avi) {
    // The scan ends at the last "idx1", or at the end of the data when there is none, because
    // rfind's npos loses to size in the min.
    size_t end = std::min(avi.rfind("idx1"), avi.size());
    int blanked = 0;
    for (size_t at = avi.find("00dc", avi.find("movi")); at != std::string::npos && at + 8 <= end;
         at = avi.find("00dc", at + 4)) {
        auto* field = reinterpret_cast<const uint8_t*>(avi.data() + at + 4);
        // Reads the chunk size as a little-endian 32-bit value that follows the 4-byte chunk id.
        size_t size = field[0] | field[1] << 8 | field[2] << 16 | size_t{field[3]} << 24;
        // A size that would run past the scan's end stops the scan, so no write leaves the string.
        if (size > end - at - 8)
            break;
        std::fill_n(avi.begin() + static_cast<std::ptrdiff_t>(at + 8), size, '\0');
        blanked++;
    }
    return blanked;
}

bool writeAviWithoutPictures(const std::string& source, const std::string& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // No video chunk found means nothing is written and false is returned.
    if (blankVideoChunks(bytes) == 0)
        return false;
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

} // namespace testsupport
