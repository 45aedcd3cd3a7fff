#include "engine/deinterlacer.h"

#include <string>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace engine {

namespace {
// Works on each picture alone, so no picture is held back.
constexpr const char* kFilter = "kerndeint";
} // namespace

Deinterlacer::~Deinterlacer() {
    release();
    av_frame_free(&result_);
}

void Deinterlacer::release() {
    avfilter_graph_free(&graph_);
    source_ = sink_ = nullptr;
}

bool Deinterlacer::configure(const AVFrame* picture) {
    release();
    width_ = picture->width;
    height_ = picture->height;
    format_ = picture->format;
    const char* format_name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture->format));
    graph_ = avfilter_graph_alloc();
    const AVFilter* filter = avfilter_get_by_name(kFilter);
    if (!graph_ || !format_name || !filter)
        return false;
    std::string args = "video_size=" + std::to_string(width_) + "x" + std::to_string(height_) +
                       ":pix_fmt=" + format_name + ":time_base=1/25:pixel_aspect=1/1";
    AVFilterContext* deinterlace = nullptr;
    return avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in",
                                        args.c_str(), nullptr, graph_) >= 0 &&
           avfilter_graph_create_filter(&deinterlace, filter, "deinterlace", nullptr, nullptr,
                                        graph_) >= 0 &&
           avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr,
                                        nullptr, graph_) >= 0 &&
           avfilter_link(source_, 0, deinterlace, 0) >= 0 &&
           avfilter_link(deinterlace, 0, sink_, 0) >= 0 &&
           avfilter_graph_config(graph_, nullptr) >= 0;
}

AVFrame* Deinterlacer::process(AVFrame* picture) {
    if (!result_)
        result_ = av_frame_alloc();
    if (!result_)
        return picture;
    av_frame_unref(result_);
    if (picture->width != width_ || picture->height != height_ || picture->format != format_)
        failed_ = !configure(picture);
    if (failed_)
        return picture;
    if (av_buffersrc_add_frame_flags(source_, picture, AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersink_get_frame(sink_, result_) < 0)
        return picture;
    return result_;
}

} // namespace engine
