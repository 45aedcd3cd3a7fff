/*
 * Checks engine::FilterScaler against the software scaler's bicubic resize of the same synthetic
 * picture. It covers several sizes and YUV subsamplings, including enlargement. It also checks
 * which formats and dimensions Handles accepts. Finally, one scaler is reused across a change of
 * source size and then of target size, and the output must carry none of the source's side data.
 */
#include "engine/filter_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Frees the frame when the scope ends, including when an ASSERT returns early from a test.
struct Frame {
    AVFrame* frame = av_frame_alloc();
    ~Frame() { av_frame_free(&frame); }
};

// A smooth picture: a diagonal ramp with a slow wave over it, different in each plane, so a
// shifted, swapped or misplaced plane shows as a difference.
void fillPattern(AVFrame* picture, AVPixelFormat format, int width, int height) {
    picture->format = format;
    picture->width = width;
    picture->height = height;
    // A failing ASSERT here only returns from fillPattern, so callers proceed with an unfilled
    // picture and fail later.
    ASSERT_EQ(av_frame_get_buffer(picture, 0), 0);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    for (int plane = 0; plane < 3; plane++) {
        // Chroma sizes round up: 4:2:0 at 721 wide gives 361, while 4:4:4 keeps the luma size such
        // as 99.
        int w = plane ? AV_CEIL_RSHIFT(width, desc->log2_chroma_w) : width;
        int h = plane ? AV_CEIL_RSHIFT(height, desc->log2_chroma_h) : height;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                // The ramp stays below 190 and the wave adds at most ±30, so every value lies
                // between 10 and 220 and the cast never wraps.
                double value = 40 + 150.0 * (x + y) / (w + h) +
                               30 * std::sin((x * (plane + 1) + 2 * y) * 0.05);
                picture->data[plane][y * picture->linesize[plane] + x] =
                    static_cast<uint8_t>(value);
            }
        }
    }
}

// The mean absolute difference, over every plane, of `a` against the software scaler's
// bicubic resize of `source`.
double differenceFromSoftwareScaler(const AVFrame* a, const AVFrame* source) {
    Frame b;
    b.frame->format = source->format;
    // The reference takes the size under test from `a` and its format from the source, so both are
    // compared plane by plane at the same layout.
    b.frame->width = a->width;
    b.frame->height = a->height;
    EXPECT_EQ(av_frame_get_buffer(b.frame, 0), 0);
    auto format = static_cast<AVPixelFormat>(source->format);
    // Input and output share one format, so only the size changes, as in FilterScaler.
    SwsContext* scaler = sws_getContext(source->width, source->height, format, a->width, a->height,
                                        format, SWS_BICUBIC, nullptr, nullptr, nullptr);
    sws_scale(scaler, source->data, source->linesize, 0, source->height, b.frame->data,
              b.frame->linesize);
    sws_freeContext(scaler);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    double sum = 0;
    long count = 0;
    // Only three planes are read, which covers every format the resize test uses.
    for (int plane = 0; plane < 3; plane++) {
        int w = plane ? AV_CEIL_RSHIFT(a->width, desc->log2_chroma_w) : a->width;
        int h = plane ? AV_CEIL_RSHIFT(a->height, desc->log2_chroma_h) : a->height;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                // The bytes are promoted to int before subtracting, so a negative difference
                // reaches abs intact.
                sum += std::abs(a->data[plane][y * a->linesize[plane] + x] -
                                b.frame->data[plane][y * b.frame->linesize[plane] + x]);
                count++;
            }
        }
    }
    // count is never zero for a positive output size, so the division is defined.
    return sum / count;
}

TEST(FilterScaler, ResizesLikeTheSoftwareScaler) {
    struct Case {
        AVPixelFormat format;
        int inWidth, inHeight, outWidth, outHeight;
    } cases[] = {
        {AV_PIX_FMT_YUV420P, 720, 480, 240, 240}, // a DVD picture pillarboxed into 320x240
        {AV_PIX_FMT_YUV420P, 720, 576, 480, 272},
        {AV_PIX_FMT_YUV420P, 176, 144, 352, 288}, // enlarged
        {AV_PIX_FMT_YUV422P, 64, 48, 32, 24},
        {AV_PIX_FMT_YUV444P, 99, 77, 41, 33},
    };
    // A single scaler serves every case, so it must rebuild itself whenever the format or size
    // changes.
    engine::FilterScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inWidth) + "x" + std::to_string(c.inHeight) + " " +
                     av_get_pix_fmt_name(c.format));
        Frame source;
        fillPattern(source.frame, c.format, c.inWidth, c.inHeight);
        // Scale is only called on pictures Handles accepts.
        ASSERT_TRUE(engine::FilterScaler::Handles(*source.frame, c.outWidth, c.outHeight));
        const AVFrame* resized = scaler.Scale(source.frame, c.outWidth, c.outHeight);
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->width, c.outWidth);
        EXPECT_EQ(resized->height, c.outHeight);
        EXPECT_EQ(resized->format, c.format);
        // A mean difference under 1.5 levels allows rounding differences between the two filters
        // but catches a shifted or swapped plane.
        EXPECT_LT(differenceFromSoftwareScaler(resized, source.frame), 1.5);
    }
}

TEST(FilterScaler, LeavesOtherFormatsAndUnevenChromaToTheSoftwareScaler) {
    struct Case {
        AVPixelFormat format;
        int inWidth, inHeight, outWidth, outHeight;
        // Per the table, only the first row is accepted: odd input width, odd output width or
        // height, and semi-planar, RGB, 10-bit or grey formats are refused.
        bool handled;
    } cases[] = {
        {AV_PIX_FMT_YUV420P, 720, 480, 240, 240, true},
        {AV_PIX_FMT_YUV420P, 721, 480, 240, 240, false},
        {AV_PIX_FMT_YUV420P, 720, 480, 241, 240, false},
        {AV_PIX_FMT_YUV420P, 720, 480, 240, 239, false},
        {AV_PIX_FMT_NV12, 720, 480, 240, 240, false},
        {AV_PIX_FMT_RGB24, 720, 480, 240, 240, false},
        {AV_PIX_FMT_YUV420P10LE, 720, 480, 240, 240, false},
        {AV_PIX_FMT_GRAY8, 720, 480, 240, 240, false},
    };
    for (const Case& c : cases) {
        // No pixel buffers are allocated, so the test relies on Handles looking only at format and
        // dimensions.
        AVFrame picture{};
        picture.format = c.format;
        picture.width = c.inWidth;
        picture.height = c.inHeight;
        EXPECT_EQ(engine::FilterScaler::Handles(picture, c.outWidth, c.outHeight), c.handled)
            << av_get_pix_fmt_name(c.format) << " " << c.inWidth << "x" << c.inHeight << " to "
            << c.outWidth << "x" << c.outHeight;
    }
}

// A source whose size changes midway, and a new target size, each get a filter of their own;
// the source's side data does not follow the picture to the encoder.
TEST(FilterScaler, FollowsSizeChangesAndDropsSideData) {
    engine::FilterScaler scaler;
    Frame first, second;
    fillPattern(first.frame, AV_PIX_FMT_YUV420P, 720, 480);
    fillPattern(second.frame, AV_PIX_FMT_YUV420P, 352, 288);
    // Attaches 16 bytes of caption side data, which the output must not carry over.
    ASSERT_TRUE(av_frame_new_side_data(first.frame, AV_FRAME_DATA_A53_CC, 16));
    const AVFrame* a = scaler.Scale(first.frame, 320, 240);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nb_side_data, 0);
    // The second source has a different size but the same target, so the scaler must notice the
    // input change on its own.
    const AVFrame* b = scaler.Scale(second.frame, 320, 240);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 320);
    EXPECT_LT(differenceFromSoftwareScaler(b, second.frame), 1.5);
    // Same source, new target size, so a new filter is needed for the output side too.
    const AVFrame* c = scaler.Scale(second.frame, 176, 144);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width, 176);
    EXPECT_EQ(c->height, 144);
}

} // namespace
