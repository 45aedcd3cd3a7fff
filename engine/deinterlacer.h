// -deinterlace: pictures go through the library's deinterlacing filter, one picture in, one
// picture out. Where the library cannot deinterlace a picture, it is used unchanged.
#pragma once

#include "engine/one_filter_graph.h"

struct AVFrame;

namespace engine {

class Deinterlacer {
public:
    Deinterlacer() = default;
    Deinterlacer(const Deinterlacer&) = delete;
    Deinterlacer& operator=(const Deinterlacer&) = delete;
    ~Deinterlacer();

    // The deinterlaced picture (owned here, valid until the next call), or `picture`.
    AVFrame* process(AVFrame* picture);

private:
    bool configure(const AVFrame* picture);

    OneFilterGraph graph_;
    AVFrame* result_ = nullptr;
    int width_ = 0, height_ = 0, format_ = -1;
    bool failed_ = false;
};

} // namespace engine
