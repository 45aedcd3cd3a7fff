// The placeholder input: an empty file in the per-user cache folder whose path the ripper
// hands to the engine; the engine serves that path from the DVD source.
#pragma once

#include <optional>
#include <string>

// "$XDG_CACHE_HOME/dravik/video.avs" (the folder is not made here).
std::string PlaceholderPath();

// Makes the folder if needed and creates the placeholder empty (truncating an old one).
// Returns false when the folder or the file cannot be made.
bool RecreatePlaceholder(const std::string& path);
