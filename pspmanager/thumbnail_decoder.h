// Decoding ".THM" thumbnails (JPEG pictures) into the pictures of the movie lists.
#pragma once

#include "pspmanager/picture.h"

#include <cstddef>
#include <optional>
#include <string>

// Thumbnails are a few kilobytes; anything much larger is not one.
constexpr long kLargestThumbnailFileBytes = 4L << 20;
constexpr int kLargestThumbnailSide = 4096;

// A width x height picture (black around the picture) with the JPEG picture at `path` shrunk
// into it keeping its aspect, or centred at its own size when it is smaller. Nothing when the
// file is not a regular file, is empty or too large, or is not a whole, sound JPEG picture.
// The decoder scales while decoding, so it never builds a picture much larger than the box.
std::optional<Picture> LoadFittedThumbnail(int width, int height, const std::string& path);
// The same for a thumbnail's bytes already in memory.
std::optional<Picture> FitThumbnail(int width, int height, const unsigned char* data, size_t size);
