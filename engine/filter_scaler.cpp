/*
 * Wraps a one-filter graph around "zscale" to resize pictures. Handles screens pictures ahead of
 * time. Scale reconfigures the graph only when the input size, input format or target size
 * changes, then runs the picture through and strips side data and metadata from the output frame.
 * A failure is remembered, and Scale keeps returning null until one of those values changes.
 */
#include "engine/filter_scaler.h"

#include <string>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace engine {

namespace {

// Bicubic with B = 0, C = 0.6: the software scaler's default curve, so the pictures keep
// their sharpness.
constexpr const char* kResize = "filter=bicubic:param_a=0:param_b=0.6";

// Zero or negative sizes fail. With 4:2:0 chroma (log2 of 1), 1920 passes and 1921 fails, because
// 1921 % 2 is 1.
bool fits_chroma(int size, int log2_subsampling) {
    return size > 0 && size % (1 << log2_subsampling) == 0;
}

} // namespace

FilterScaler::~FilterScaler() {
    av_frame_free(&result_);
}

bool FilterScaler::Handles(const AVFrame& picture, int width, int height) {
    const AVPixFmtDescriptor* desc =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (!desc ||
        (desc->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL |
                        AV_PIX_FMT_FLAG_BITSTREAM)) ||
        !(desc->flags & AV_PIX_FMT_FLAG_PLANAR) || desc->nb_components != 3)
        return false;
    for (int c = 0; c < 3; c++) {
        if (desc->comp[c].plane != c || desc->comp[c].depth != 8)
            return false; // not one plane per component, as NV12, or not 8 bits
    }
    return fits_chroma(picture.width, desc->log2_chroma_w) &&
           fits_chroma(picture.height, desc->log2_chroma_h) &&
           fits_chroma(width, desc->log2_chroma_w) && fits_chroma(height, desc->log2_chroma_h);
}

bool FilterScaler::configure(const AVFrame* picture, int width, int height) {
    in_width_ = picture->width;
    in_height_ = picture->height;
    in_format_ = picture->format;
    width_ = width;
    height_ = height;
    // For 640x360 the arguments become "w=640:h=360:filter=bicubic:param_a=0:param_b=0.6".
    std::string args =
        "w=" + std::to_string(width) + ":h=" + std::to_string(height) + ":" + kResize;
    return graph_.Configure(*picture, "zscale", args);
}

AVFrame* FilterScaler::Scale(const AVFrame* picture, int width, int height) {
    if (!result_)
        result_ = av_frame_alloc();
    if (!result_)
        return nullptr;
    // Unreferencing here invalidates the frame returned by the previous call.
    av_frame_unref(result_);
    // in_format_ starts at -1, so the first call always configures the graph.
    if (picture->width != in_width_ || picture->height != in_height_ ||
        picture->format != in_format_ || width != width_ || height != height_)
        failed_ = !configure(picture, width, height);
    if (failed_)
        return nullptr;
    // An output in another format counts as a failure, since Scale promises the picture's own
    // format.
    if (!graph_.Process(picture, result_) || result_->format != in_format_) {
        failed_ = true;
        return nullptr;
    }
    // The picture alone goes on, as from the software scaler: not the source's side data.
    while (result_->nb_side_data > 0)
        av_frame_remove_side_data(result_, result_->side_data[0]->type);
    av_dict_free(&result_->metadata);
    return result_;
}

} // namespace engine
