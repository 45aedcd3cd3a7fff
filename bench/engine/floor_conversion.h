// The floor the engine is measured against: the same decode, scale, encode and mux as the
// ripper's movie vector, done by the shortest loop over the same libraries.
#pragma once

#include <string>

namespace bench {

// Converts `input` (MPEG-2 + MP2) into a PSP movie at `output`: 320x240 with the aspect
// bands, MPEG-4 Part 2 at `video_kbps`, AAC at `audio_kbps`, 48000 Hz stereo. Returns the
// number of pictures written, or -1.
int convert_floor(const std::string& input, const std::string& output, int video_kbps,
                  int audio_kbps);

} // namespace bench
