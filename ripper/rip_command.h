// "dravik --rip": the ripper's core without a window. Lists the disc, ticks the rows asked
// for, converts them with progress on the terminal and keeps the video file number in
// "Option.ini".
#pragma once

#include "ripper/rip_options.h"

#include <iosfwd>

// Runs the request; returns the exit status (0 when every row was written, or the disc was
// listed).
int RunRip(const RipRequest& request, std::ostream& out, std::ostream& err);
