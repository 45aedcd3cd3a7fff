// Folders laid out as a computer's movie folder and as Memory Sticks, with movie files and
// JPEG thumbnails of chosen sizes and colours.
#pragma once

#include "platform/volumes.h"

#include <cstdint>
#include <string>

namespace pspfixture {

// A fresh empty folder under the test's private home, ending in "/".
std::string FreshFolder(const std::string& name);

// A file of `bytes` bytes (zeros).
void WriteFile(const std::string& path, uint64_t bytes);

// A baseline JPEG picture of one colour.
void WriteJpeg(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b);

// A grey progressive JPEG of `scans` scans: one DC scan, then the whole AC band sent again and
// again. Each scan is a few bytes, but a decoder passes over the whole picture for every one.
void WriteManyScanJpeg(const std::string& path, int width, int height, int scans);

// A Memory Stick mounted at a fresh folder: with `psp`, it holds the movie folder.
VolumeInfo MakeStick(const std::string& name, bool psp, const std::string& label = "");

// The stick's movie folder, ending in "/".
std::string MovieFolderOf(const VolumeInfo& stick);

// A movie pair: NAME.MP4 of `movieBytes` and NAME.THM, a 160 x 120 picture of one colour.
void WritePair(const std::string& folder, const std::string& name, uint64_t movieBytes, uint8_t r,
               uint8_t g, uint8_t b);

} // namespace pspfixture
