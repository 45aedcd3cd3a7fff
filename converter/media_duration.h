#pragma once

#include <string>

// The length of a media file in seconds; 0 when it cannot be read (or is not a regular file,
// or takes too long to open).
double MediaDuration(const std::string& path);

// Keeps the media library's warnings about odd files off the terminal; errors still show.
void QuietMediaLibraryWarnings();
