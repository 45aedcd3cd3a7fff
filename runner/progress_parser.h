#pragma once

#include "profiles/source_item.h"

#include <cstdint>
#include <string_view>

// Reads one chunk of a converter's output into the item: "frame=" gives the frame rate of
// the conversion, "size=" the output size in kB, "time=" the converted seconds. Nothing is
// carried from one chunk to the next; in a chunk only the first occurrence of each key counts,
// a key inside a longer word ("utime=") is not one, and a key too close to the chunk's end is
// skipped. `elapsedMs` is the time since the item
// started. Returns true when the converter should be stopped: on the custom-settings device,
// once the time reaches the range's length or stops advancing.
bool ParseProgressChunk(std::string_view chunk, int device, int64_t elapsedMs, SourceItem& item);
