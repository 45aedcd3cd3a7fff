/*
 * Wraps a library filter graph of exactly three nodes, buffer source, the named filter and buffer
 * sink, for pictures of one fixed size and pixel format. Configure tears down any earlier graph
 * before building a new one, and on any failure leaves the object empty. Process then pushes one
 * picture in and pulls one out, and it returns false whenever the graph is not built. Copying is
 * deleted because the object owns the graph and the two filter contexts point into it.
 */
#include "engine/one_filter_graph.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace engine {

OneFilterGraph::~OneFilterGraph() {
    release();
}

void OneFilterGraph::release() {
    // Freeing the graph frees the filter contexts it owns, so source_ and sink_ are cleared;
    // Process then sees them as null and fails.
    avfilter_graph_free(&graph_);
    source_ = sink_ = nullptr;
}

bool OneFilterGraph::Configure(const AVFrame& picture, const char* name, const std::string& args) {
    release();
    const char* format_name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture.format));
    const AVFilter* filter = avfilter_get_by_name(name);
    graph_ = avfilter_graph_alloc();
    if (!graph_ || !format_name || !filter)
        return false;
    graph_->nb_threads = 1; // the filter works on the calling thread
    // For a 720x576 yuv420p picture this gives
    // "video_size=720x576:pix_fmt=yuv420p:time_base=1/25:pixel_aspect=1/1"; time base and aspect
    // are fixed, since only the picture itself matters.
    std::string source_args = "video_size=" + std::to_string(picture.width) + "x" +
                              std::to_string(picture.height) + ":pix_fmt=" + format_name +
                              ":time_base=1/25:pixel_aspect=1/1";
    AVFilterContext* middle = nullptr;
    // The && chain stops at the first failing step, so later filters are neither created nor
    // linked once one is refused.
    bool built =
        avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in",
                                     source_args.c_str(), nullptr, graph_) >= 0 &&
        avfilter_graph_create_filter(&middle, filter, name, args.empty() ? nullptr : args.c_str(),
                                     nullptr, graph_) >= 0 &&
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr,
                                     nullptr, graph_) >= 0 &&
        avfilter_link(source_, 0, middle, 0) >= 0 && avfilter_link(middle, 0, sink_, 0) >= 0 &&
        avfilter_graph_config(graph_, nullptr) >= 0;
    if (!built)
        release();
    return built;
}

bool OneFilterGraph::Process(const AVFrame* picture, AVFrame* result) {
    // KEEP_REF makes the source take its own reference, so the caller's picture is left intact; a
    // filter that has not yet produced a picture for this input makes the pull fail and the call
    // return false.
    return source_ && sink_ &&
           av_buffersrc_add_frame_flags(source_, const_cast<AVFrame*>(picture),
                                        AV_BUFFERSRC_FLAG_KEEP_REF) >= 0 &&
           av_buffersink_get_frame(sink_, result) >= 0;
}

} // namespace engine
