#pragma once

// Damage made on purpose to test media, for tests of what the programs make of it.

#include <string>

namespace testsupport {

// Zeroes the data of every video chunk ("00dc") in the "movi" list of the AVI file `avi`
// (its bytes): the streams stay as declared, but no picture can be decoded. Returns the
// number of chunks zeroed.
int blankVideoChunks(std::string& avi);

// Writes a copy of the AVI file `source` with blankVideoChunks applied to `target`; false
// when it cannot be read or written or holds no video chunk.
bool writeAviWithoutPictures(const std::string& source, const std::string& target);

} // namespace testsupport
