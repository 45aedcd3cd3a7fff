#pragma once

#include <string>

// The length of a media file in seconds; 0 when it cannot be read.
double MediaDuration(const std::string& path);
