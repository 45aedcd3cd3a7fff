#pragma once

#include <string>

// Writes the PMP file `output` from the first video stream of `videoPath` (MPEG-4 Part 2 or
// H.264) and the first audio stream of `audioPath` (MP3 or AAC, mono or stereo); the two may
// be the same file. The file is written under a temporary name beside `output` and renamed
// when complete, so `output` is either the whole new file or untouched; an `output` that exists
// and is not a regular file (a device, a folder, a symbolic link) is refused. False with a
// readable `error` on failure.
bool muxPmp(const std::string& videoPath, const std::string& audioPath, const std::string& output,
            std::string& error);
