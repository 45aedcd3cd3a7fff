/*
 * Runs each picture through a single deinterlacing filter, rebuilding the graph whenever the
 * picture's width, height or format changes. The result lives in a frame kept here. Any failure
 * hands back the input picture unchanged.
 */
#include "engine/deinterlacer.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace engine {

namespace {
// Works on each picture alone, so no picture is held back.
constexpr const char* kFilter = "kerndeint";
} // namespace

Deinterlacer::~Deinterlacer() {
    av_frame_free(&result_);
}

bool Deinterlacer::configure(const AVFrame* picture) {
    width_ = picture->width;
    height_ = picture->height;
    format_ = picture->format;
    return graph_.Configure(*picture, kFilter, "");
}

AVFrame* Deinterlacer::process(AVFrame* picture) {
    if (!result_)
        result_ = av_frame_alloc();
    if (!result_)
        return picture;
    // The previous result is released here, so it is valid only until the next call.
    av_frame_unref(result_);
    // On the first call width_ and height_ are 0 and format_ is -1, so the graph is built then.
    // failed_ stays set until the size or format changes again, so a failed setup is not retried
    // on every picture.
    if (picture->width != width_ || picture->height != height_ || picture->format != format_)
        failed_ = !configure(picture);
    if (failed_)
        return picture;
    if (!graph_.Process(picture, result_))
        return picture;
    return result_;
}

} // namespace engine
