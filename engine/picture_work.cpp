/*
 * Turns a decoded picture into one the encoder of an output stream accepts. choose_picture_path
 * sorts the crop and band settings into one of four cases: pass through, crop only, bands only, or
 * a full resample. picture_for_encoder re-sorts whenever the decoded size changes and then takes
 * the cheapest route: the decoded frame itself, a cropped reference, a copy into a pooled picture
 * between painted bands, or a scaled conversion by the filter scaler or swscale. Every result
 * except the pass-through lives in ost.work_picture, so each call releases the previous result.
 */
#include "engine/picture_work.h"

#include "engine/filter_scaler.h"
#include "engine/output_file.h"

#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

// Alignment used to lay out planes in pool buffers; the pool's buffer size must allow for it.
constexpr int kPictureAlign = 64;

// Only planar 8-bit YUV with at least three components (no RGB, no palette) gets its bands
// painted.
bool is_planar_yuv8(AVPixelFormat format) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    return desc && !(desc->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) &&
           (desc->flags & AV_PIX_FMT_FLAG_PLANAR) && desc->nb_components >= 3 &&
           desc->comp[0].depth == 8;
}

// Moves the plane pointers of a picture of `format` by `top` rows and `left` columns.
void offset_planes(uint8_t* data[4], const int linesize[4], AVPixelFormat format, int top,
                   int left) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    int moved[4] = {};
    // Each plane is moved once, by the first component found in it, with chroma offsets reduced by
    // subsampling. For example, in yuv420p, top 16 and left 8 move the chroma planes 8 rows and 4
    // columns.
    for (int c = 0; c < desc->nb_components; c++) {
        int plane = desc->comp[c].plane;
        if (moved[plane]++)
            continue;
        bool chroma = c == 1 || c == 2;
        int rows = chroma ? top >> desc->log2_chroma_h : top;
        int columns = chroma ? left >> desc->log2_chroma_w : left;
        data[plane] +=
            static_cast<ptrdiff_t>(rows) * linesize[plane] + columns * desc->comp[c].step;
    }
}

// A picture of the encoder's size and format from the stream's pool.
bool take_pool_picture(OutputStream& ost) {
    // Releases whatever work_picture held first; with no pool, or an empty pool fetch, it returns
    // false.
    AVFrame* picture = ost.work_picture;
    av_frame_unref(picture);
    if (!ost.picture_pool)
        return false;
    picture->buf[0] = av_buffer_pool_get(ost.picture_pool);
    if (!picture->buf[0])
        return false;
    picture->format = ost.encoder->pix_fmt;
    picture->width = ost.encoder->width;
    picture->height = ost.encoder->height;
    av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data,
                         ost.encoder->pix_fmt, picture->width, picture->height, kPictureAlign);
    return true;
}

// Copies no pixels: a new reference to the decoded buffers with pointers moved past the top and
// left crop. Setting the encoder's size leaves the right and bottom crop outside the picture.
AVFrame* cropped_view(OutputStream& ost, AVFrame* decoded) {
    AVFrame* view = ost.work_picture;
    av_frame_unref(view);
    if (av_frame_ref(view, decoded) < 0)
        return nullptr;
    offset_planes(view->data, view->linesize, static_cast<AVPixelFormat>(view->format),
                  ost.top_band, ost.left_band);
    view->width = ost.encoder->width;
    view->height = ost.encoder->height;
    return view;
}

// The decoded picture is copied at its own size to the pad_top/pad_left offset; its format must
// equal the encoder's, which picture_for_encoder ensures before calling.
AVFrame* with_bands_only(OutputStream& ost, AVFrame* decoded) {
    if (!take_pool_picture(ost))
        return nullptr;
    AVFrame* picture = ost.work_picture;
    uint8_t* data[4] = {picture->data[0], picture->data[1], picture->data[2], picture->data[3]};
    offset_planes(data, picture->linesize, static_cast<AVPixelFormat>(picture->format), ost.pad_top,
                  ost.pad_left);
    av_image_copy(data, picture->linesize, const_cast<const uint8_t**>(decoded->data),
                  decoded->linesize, static_cast<AVPixelFormat>(decoded->format), decoded->width,
                  decoded->height);
    paint_bands(picture, ost);
    return picture;
}

// The whole decoded picture resized by the filter scaler when it keeps the format; null
// where that does not apply or the filter fails.
const AVFrame* filter_resized(OutputStream& ost, const AVFrame* decoded, int width, int height) {
    // The filter scaler is built on first use and kept for the output stream.
    if (decoded->format != ost.encoder->pix_fmt || !FilterScaler::Handles(*decoded, width, height))
        return nullptr;
    if (!ost.filter_scaler)
        ost.filter_scaler = std::make_unique<FilterScaler>();
    return ost.filter_scaler->Scale(decoded, width, height);
}

// Crop, resize and pixel format conversion in one pass into the picture between the bands.
AVFrame* scaled(OutputStream& ost, AVFrame* decoded) {
    const PictureGeometry& g = ost.setup->geometry;
    auto in_format = static_cast<AVPixelFormat>(decoded->format);
    // Crop applies only on the resample or crop path, and bands only on the resample or pad path.
    // For example, 720 wide with 8-pixel side crops gives a source width of 704, and a 576 height
    // with 72-pixel top and bottom bands gives a destination height of 432.
    bool crop = ost.video_resample || ost.video_crop;
    int src_w = decoded->width - (crop ? g.crop_left + g.crop_right : 0);
    int src_h = decoded->height - (crop ? g.crop_top + g.crop_bottom : 0);
    bool bands = ost.video_resample || ost.video_pad;
    int dst_w = ost.encoder->width - (bands ? ost.pad_left + ost.pad_right : 0);
    int dst_h = ost.encoder->height - (bands ? ost.pad_top + ost.pad_bottom : 0);
    // If nothing is left to scale, no picture is produced.
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0)
        return nullptr;
    // The filter scaler works on whole pictures, so it is tried only when nothing is cropped.
    bool whole = src_w == decoded->width && src_h == decoded->height;
    const AVFrame* resized = whole ? filter_resized(ost, decoded, dst_w, dst_h) : nullptr;
    bool any_band = bands && (ost.pad_top || ost.pad_bottom || ost.pad_left || ost.pad_right);
    // Without bands, the filter's output is referenced straight into work_picture with no copy.
    if (resized && !any_band) {
        av_frame_unref(ost.work_picture);
        return av_frame_ref(ost.work_picture, resized) < 0 ? nullptr : ost.work_picture;
    }
    if (!resized) {
        // The cached context is reused while the sizes and formats stay the same, and rebuilt
        // otherwise.
        ost.picture_resampler =
            sws_getCachedContext(ost.picture_resampler, src_w, src_h, in_format, dst_w, dst_h,
                                 ost.encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!ost.picture_resampler)
            return nullptr;
    }
    if (!take_pool_picture(ost))
        return nullptr;
    AVFrame* picture = ost.work_picture;
    uint8_t* dst[4] = {picture->data[0], picture->data[1], picture->data[2], picture->data[3]};
    if (any_band)
        offset_planes(dst, picture->linesize, ost.encoder->pix_fmt, ost.pad_top, ost.pad_left);
    if (resized) {
        av_image_copy(dst, picture->linesize, const_cast<const uint8_t**>(resized->data),
                      resized->linesize, in_format, dst_w, dst_h);
    } else {
        uint8_t* src[4] = {decoded->data[0], decoded->data[1], decoded->data[2], decoded->data[3]};
        if (crop)
            offset_planes(src, decoded->linesize, in_format, g.crop_top, g.crop_left);
        // The source runs through all src_h rows; the destination starts past the top and left
        // bands.
        sws_scale(ost.picture_resampler, src, decoded->linesize, 0, src_h, dst, picture->linesize);
    }
    if (any_band)
        paint_bands(picture, ost);
    return picture;
}

} // namespace

// Records the bands, the crop offsets and the input size the choice was made for. For example, a
// 720×576 input with 8-row top and bottom crops and a 720×560 encoder selects crop only. Crop
// together with bands, or any other size mismatch, selects a resample.
void choose_picture_path(OutputStream& ost, int in_w, int in_h) {
    const PictureGeometry& g = ost.setup->geometry;
    int out_w = ost.encoder->width, out_h = ost.encoder->height;
    bool crop = g.crop_top || g.crop_bottom || g.crop_left || g.crop_right;
    bool bands = g.pad_top || g.pad_bottom || g.pad_left || g.pad_right;
    ost.pad_top = g.pad_top;
    ost.pad_bottom = g.pad_bottom;
    ost.pad_left = g.pad_left;
    ost.pad_right = g.pad_right;
    ost.top_band = g.crop_top;
    ost.left_band = g.crop_left;
    ost.path_width = in_w;
    ost.path_height = in_h;
    ost.video_crop = ost.video_pad = ost.video_resample = 0;
    // With no flag set, picture_for_encoder passes the picture through when the format also
    // matches.
    if (out_w == in_w && out_h == in_h && !crop && !bands)
        return;
    if (!bands && out_w == in_w - g.crop_left - g.crop_right &&
        out_h == in_h - g.crop_top - g.crop_bottom) {
        ost.video_crop = 1;
        return;
    }
    if (!crop && out_w == in_w + g.pad_left + g.pad_right &&
        out_h == in_h + g.pad_top + g.pad_bottom) {
        ost.video_pad = 1;
        return;
    }
    ost.video_resample = 1;
}

// Paints in the geometry's pad colour, with band sizes reduced by chroma subsampling and plane
// widths rounded up. For example, pad_left 8 in 4:2:0 covers 4 chroma columns. Formats that are
// not planar 8-bit YUV keep whatever the pool buffer held.
void paint_bands(AVFrame* picture, const OutputStream& ost) {
    if (!(ost.pad_top || ost.pad_bottom || ost.pad_left || ost.pad_right))
        return;
    auto format = static_cast<AVPixelFormat>(picture->format);
    if (!is_planar_yuv8(format))
        return;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    const PictureGeometry& g = ost.setup->geometry;
    const int colour[3] = {g.pad_y, g.pad_u, g.pad_v};
    for (int plane = 0; plane < 3; plane++) {
        int hs = plane ? desc->log2_chroma_w : 0;
        int vs = plane ? desc->log2_chroma_h : 0;
        int width = AV_CEIL_RSHIFT(picture->width, hs);
        int height = AV_CEIL_RSHIFT(picture->height, vs);
        int top = ost.pad_top >> vs, bottom = ost.pad_bottom >> vs;
        int left = ost.pad_left >> hs, right = ost.pad_right >> hs;
        uint8_t* base = picture->data[plane];
        int stride = picture->linesize[plane];
        for (int y = 0; y < height; y++) {
            uint8_t* row = base + static_cast<ptrdiff_t>(y) * stride;
            // Rows inside the top or bottom band are filled entirely; rows between them get only
            // their left and right edges filled.
            if (y < top || y >= height - bottom) {
                memset(row, colour[plane], width);
                continue;
            }
            memset(row, colour[plane], left);
            memset(row + width - right, colour[plane], right);
        }
    }
}

AVFrame* picture_for_encoder(OutputStream& ost, AVFrame* decoded) {
    // The crop-only and bands-only paths only fit the size they were chosen for.
    if (decoded->width != ost.path_width || decoded->height != ost.path_height)
        choose_picture_path(ost, decoded->width, decoded->height);
    // The crop and band shortcuts need matching formats; otherwise scaled does crop, bands and
    // conversion in one pass.
    bool same_format = decoded->format == ost.encoder->pix_fmt;
    if (ost.video_resample)
        return scaled(ost, decoded);
    if (ost.video_crop)
        return same_format ? cropped_view(ost, decoded) : scaled(ost, decoded);
    if (ost.video_pad)
        return same_format ? with_bands_only(ost, decoded) : scaled(ost, decoded);
    // With no path flag, scaled sees no crop and no bands and just resizes or converts the whole
    // picture to the encoder's size and format.
    if (same_format && decoded->width == ost.encoder->width &&
        decoded->height == ost.encoder->height)
        return decoded;
    return scaled(ost, decoded);
}

} // namespace engine
