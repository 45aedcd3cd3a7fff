#pragma once

#include <string>

// What the desktop notification says when a queue of conversions ends: its title, and how
// many outputs were written, how many failed, and where they are.
std::string ConversionEndSummary(bool cancelled, int failed);
std::string ConversionEndBody(int converted, int failed, const std::string& outputDir);
