// The numbers already taken in an output folder: a movie "M4V%05d.MP4" or its thumbnail
// "M4V%05d.THM" holds its number, whoever wrote it (movies copied back from a PSP use the
// same names). New rows take the numbers that are still free.
#pragma once

#include <set>
#include <string>

// The numbers of the files named "M4V" + five digits + ".MP4" or ".THM" in `folder`, in
// either case; none when the folder cannot be read.
std::set<int> TakenMovieNumbers(const std::string& folder);

// The first number from `from` on that is not taken.
int FreeMovieNumber(const std::set<int>& taken, int from);

// `folder` (ending in "/") + "M4V%05d." + `extension`.
std::string MovieFileName(const std::string& folder, int number, const char* extension);
