// Decoding ".THM" thumbnails (JPEG pictures) into the pictures of the movie lists.
#pragma once

#include "pspmanager/picture.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

// Thumbnails are a few kilobytes; anything much larger is not one.
constexpr long kLargestThumbnailFileBytes = 4L << 20;
constexpr int kLargestThumbnailSide = 4096;

// What one picture may cost. Every scan of a progressive JPEG passes over the whole picture,
// so a small file of thousands of scans takes minutes; a real picture has about ten.
struct ThumbnailLimits {
    int mostScans = 100;
    std::chrono::milliseconds budget{1000};
    const std::atomic<bool>* stop = nullptr; // set by another thread to give up at once
};

// A width x height picture (black around the picture) with the JPEG picture at `path` shrunk
// into it keeping its aspect, or centred at its own size when it is smaller. Nothing when the
// file is not a regular file, is empty or too large, is not a whole, sound JPEG picture, or
// goes beyond `limits`. The decoder scales while decoding, so it never builds a picture much
// larger than the box.
std::optional<Picture> LoadFittedThumbnail(int width, int height, const std::string& path,
                                           const ThumbnailLimits& limits = {});
// The same for a thumbnail's bytes already in memory.
std::optional<Picture> FitThumbnail(int width, int height, const unsigned char* data, size_t size,
                                    const ThumbnailLimits& limits = {});
