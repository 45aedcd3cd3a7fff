/*
 * Measures where the lit picture sits inside a video's first decoded frame, and the stream's
 * sample aspect ratio. measureActivePicture decodes only until the first frame arrives and
 * measures it only when it is 4:2:0. measure walks inward from each border along the middle row
 * and column until luma rises above kPicture, then checks for the white frame near each edge it
 * found. The sample aspect comes from the codec parameters, then from the stream, then from the
 * frame.
 */
#include "tests/support/decoded_stream.h"
#include "tests/support/media_probe.h"

namespace testsupport {

namespace {

// Luma above this is picture; the bands are black (16, or 0 in full range).
constexpr int kPicture = 64;
// The white frame along the picture's edges stays above this after scaling and coding.
constexpr int kWhite = 170;

int lumaAt(const AVFrame* frame, int x, int y) {
    // Reads the first plane of row y at y times the stride; the cast keeps the product in pointer
    // width for large frames.
    return frame->data[0][static_cast<ptrdiff_t>(y) * frame->linesize[0] + x];
}

// Whether one of the first three pixels from (x, y) stepping (dx, dy) is white.
bool whiteNear(const AVFrame* frame, int x, int y, int dx, int dy) {
    // Pixels outside the frame are skipped; for example, from the left edge with dx = 1 it looks
    // at x, x + 1 and x + 2.
    for (int i = 0; i < 3; ++i, x += dx, y += dy)
        if (x >= 0 && y >= 0 && x < frame->width && y < frame->height &&
            lumaAt(frame, x, y) > kWhite)
            return true;
    return false;
}

void measure(const AVFrame* frame, ActivePicture& result) {
    int w = frame->width, h = frame->height, midX = w / 2, midY = h / 2;
    int left = 0, right = w - 1, top = 0, bottom = h - 1;
    // For a 1920-wide frame with 240 black columns on each side, left stops at 240 and right stops
    // at 1679, giving a width of 1440; an all-black row ends with left at w - 1 and a width of 1.
    while (left < w - 1 && lumaAt(frame, left, midY) <= kPicture)
        ++left;
    while (right > left && lumaAt(frame, right, midY) <= kPicture)
        --right;
    while (top < h - 1 && lumaAt(frame, midX, top) <= kPicture)
        ++top;
    while (bottom > top && lumaAt(frame, midX, bottom) <= kPicture)
        --bottom;
    result.frameWidth = w;
    result.frameHeight = h;
    result.left = left;
    result.top = top;
    result.width = right - left + 1;
    result.height = bottom - top + 1;
    result.edgesWhite = whiteNear(frame, left, midY, 1, 0) &&
                        whiteNear(frame, right, midY, -1, 0) && whiteNear(frame, midX, top, 0, 1) &&
                        whiteNear(frame, midX, bottom, 0, -1);
}

} // namespace

double ActivePicture::displayShape() const {
    // Width over height scaled by the sample aspect: 720x576 at 16/15 gives 768 / 576 ≈ 1.33; an
    // unknown aspect counts as square, and a zero height gives 0.
    return height > 0 ? width * (sampleAspect > 0 ? sampleAspect : 1.0) / height : 0;
}

ActivePicture measureActivePicture(const std::string& path) {
    ActivePicture result;
    DecodedStream stream;
    if (!stream.open(path, AVMEDIA_TYPE_VIDEO, 0, result.error))
        return result;
    bool measured = false;
    AVRational frameAspect{0, 1};
    bool read = stream.forEachFrame(
        [&](const AVFrame* frame) {
            if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P)
                return false;
            measure(frame, result);
            frameAspect = frame->sample_aspect_ratio;
            measured = true;
            // Returning false stops decoding after this first frame, whatever its format.
            return false;
        },
        result.error);
    // A failed read or decode has already set result.error; a stop requested by the callback still
    // counts as read.
    if (!read)
        return result;
    if (!measured) {
        result.error = "no 4:2:0 picture";
        return result;
    }
    // Tried in order: codec parameters, then the stream header, then the measured frame; a zero
    // numerator means unknown.
    AVRational sar = stream.stream()->codecpar->sample_aspect_ratio;
    if (!sar.num)
        sar = stream.stream()->sample_aspect_ratio;
    if (!sar.num)
        sar = frameAspect;
    // A ratio with a non-positive part is stored as 0, which displayShape treats as square pixels.
    result.sampleAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 0;
    result.ok = true;
    return result;
}

} // namespace testsupport
