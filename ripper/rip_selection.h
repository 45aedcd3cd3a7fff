// The rows "dravik --rip" converts, picked in the listed disc the way the window's clicks pick
// them, and the listing of "--list".
#pragma once

#include "ripper/rip_options.h"

#include <iosfwd>

class CTitleCatalogue;

// Ticks the rows of the request and gives them its audio track, subtitle and range, as the
// window's cells and range slider do; false, with a message on `err`, when the disc has no
// such row, track or subtitle, or the range goes past the title.
bool SelectRows(CTitleCatalogue& catalogue, const RipRequest& request, std::ostream& err);

// Prints the listed disc, one item a line: each title with its number for --title, its
// length and chapter count, then its chapters (numbered for --chapter), audio tracks (for
// --audio) and subtitles (for --subtitle).
void ListDiscRows(const CTitleCatalogue& catalogue, std::ostream& out);
