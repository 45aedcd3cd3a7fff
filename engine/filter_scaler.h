// Resizes 8-bit YUV pictures through the library's "zscale" filter, which does the same
// bicubic resize as the software scaler in about two thirds of its time. Where the filter is
// missing or refuses a size, Scale returns null and the caller uses the software scaler.
#pragma once

#include "engine/one_filter_graph.h"

struct AVFrame;

namespace engine {

class FilterScaler {
public:
    FilterScaler() = default;
    FilterScaler(const FilterScaler&) = delete;
    FilterScaler& operator=(const FilterScaler&) = delete;
    ~FilterScaler();

    // True for pictures the filter resizes without changing their format: planar YUV of 8
    // bits whose sizes split evenly into chroma samples.
    static bool Handles(const AVFrame& picture, int width, int height);

    // `picture` resized to `width` x `height` in its own format (owned here, valid until the
    // next call), or null when the filter cannot do it.
    AVFrame* Scale(const AVFrame* picture, int width, int height);

private:
    bool configure(const AVFrame* picture, int width, int height);

    OneFilterGraph graph_;
    AVFrame* result_ = nullptr;
    int in_width_ = 0, in_height_ = 0, in_format_ = -1, width_ = 0, height_ = 0;
    bool failed_ = false;
};

} // namespace engine
