/*
 * Collects, for each decoded picture of a file's first video stream, the value that
 * framepattern::Reader reads from its 8-bit luma. readFrameIndices skips pictures that come
 * earlier than fromSeconds after the first timestamp and stops once count values are gathered.
 * LumaView hands the reader the first plane in place when it already is plain 8-bit luma.
 * Otherwise it converts the picture to 8-bit grey through a cached scaler, into a buffer that is
 * reused while the picture size stays the same.
 */
#include "tests/support/decoded_stream.h"
#include "tests/support/media_probe.h"

#include "tools/mkmedia/frame_pattern.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace testsupport {

namespace {

// Whether the picture's first plane is 8-bit luma that can be read in place.
bool hasPlainLuma(AVPixelFormat format) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    // Plain luma means the first component is not RGB or palette, lies in plane 0, and has 8 bits
    // at one byte per sample.
    return d && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) &&
           d->nb_components >= 1 && d->comp[0].plane == 0 && d->comp[0].depth == 8 &&
           d->comp[0].step == 1;
}

// Turns pictures of other formats (RGB, high bit depth) into 8-bit grey for the reader.
class LumaView {
public:
    ~LumaView() {
        sws_freeContext(scaler_);
        av_freep(&grey_[0]);
    }

    int read(const AVFrame* frame, framepattern::Reader& reader) {
        auto format = static_cast<AVPixelFormat>(frame->format);
        if (hasPlainLuma(format))
            return reader.read(frame->data[0], frame->linesize[0], frame->width, frame->height);
        // The cached context is reused while sizes and formats stay the same; input and output
        // sizes match, so only the pixel format changes.
        scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, format, frame->width,
                                       frame->height, AV_PIX_FMT_GRAY8, SWS_POINT, nullptr, nullptr,
                                       nullptr);
        // When conversion cannot be set up, -1 is returned and stored as that frame's value.
        if (!scaler_ || !ensureBuffer(frame->width, frame->height))
            return -1;
        sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, grey_, lines_);
        return reader.read(grey_[0], lines_[0], frame->width, frame->height);
    }

private:
    bool ensureBuffer(int width, int height) {
        // A buffer of the same size is kept; a size change frees it and allocates again.
        if (grey_[0] && width == width_ && height == height_)
            return true;
        av_freep(&grey_[0]);
        width_ = width;
        height_ = height;
        return av_image_alloc(grey_, lines_, width, height, AV_PIX_FMT_GRAY8, 16) >= 0;
    }

    SwsContext* scaler_ = nullptr;
    uint8_t* grey_[4] = {};
    int lines_[4] = {};
    int width_ = 0;
    int height_ = 0;
};

} // namespace

std::vector<int> readFrameIndices(const std::string& path, int count, double fromSeconds) {
    std::vector<int> indices;
    DecodedStream video;
    std::string error;
    // A non-positive count or a file without a decodable video stream gives an empty list.
    if (count <= 0 || !video.open(path, AVMEDIA_TYPE_VIDEO, 0, error))
        return indices;
    framepattern::Reader reader;
    LumaView luma;
    const double timeBase = av_q2d(video.stream()->time_base);
    bool haveFirst = false;
    int64_t first = 0;
    video.forEachFrame(
        [&](const AVFrame* frame) {
            int64_t ts = frame->best_effort_timestamp;
            // The first frame that has a timestamp becomes the origin; frames without a timestamp
            // are never skipped.
            if (ts != AV_NOPTS_VALUE && !haveFirst) {
                first = ts;
                haveFirst = true;
            }
            // With a time base of 1/25 and fromSeconds 2, frames with ts - first below 50 are
            // skipped; the 1e-6 margin keeps the frame at exactly 2 s.
            if (ts != AV_NOPTS_VALUE && (ts - first) * timeBase < fromSeconds - 1e-6)
                return true;
            indices.push_back(luma.read(frame, reader));
            // Decoding stops once count values are in; a shorter stream or a read error leaves a
            // shorter list, and the error is not reported.
            return static_cast<int>(indices.size()) < count;
        },
        error);
    return indices;
}

} // namespace testsupport
