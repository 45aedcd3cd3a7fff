// The report line and progress callback, and the -vstats file.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// Makes a report at most every 0.5 s (the very first opportunity of the process only starts
// the timer), or always when `is_last`.
void print_report(const Conversion& c, bool is_last);

// Appends the statistics line of the video frame just encoded for `ost`.
void write_video_statistics(const OutputStream& ost, int frame_size);

} // namespace engine
