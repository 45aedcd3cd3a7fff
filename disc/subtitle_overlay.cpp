/*
 * Blends the bitmap rectangles of a decoded subtitle into a planar 4:2:0 picture. Each rectangle's
 * palette is converted once from ARGB to limited-range YUV with alpha. Each covered pixel inside
 * the picture is then mixed with its palette colour, luma at every pixel and chroma at even rows
 * and columns only.
 */
#include "disc/subtitle_overlay.h"

#include <algorithm>
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

struct YuvaColour {
    int y, u, v, alpha;
};

// The bitmap palette holds 0xAARRGGBB colours.
YuvaColour toYuva(uint32_t argb) {
    // Integer BT.601 weights: white 0xFFFFFFFF gives Y 235, U and V 128, alpha 255.
    int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return {16 + ((66 * r + 129 * g + 25 * b + 128) >> 8),
            128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8),
            128 + ((112 * r - 94 * g - 18 * b + 128) >> 8), static_cast<int>(argb >> 24)};
}

uint8_t blend(uint8_t under, int over, int alpha) {
    // Rounded mix by alpha out of 255: under 0, over 235 and alpha 128 give 118.
    return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}

void drawRect(const AVSubtitleRect& rect, AVFrame* picture) {
    if (rect.type != SUBTITLE_BITMAP || !rect.data[0] || !rect.data[1])
        return;
    YuvaColour palette[256];
    const auto* argb = reinterpret_cast<const uint32_t*>(rect.data[1]);
    for (int i = 0; i < std::min(rect.nb_colors, 256); ++i)
        palette[i] = toYuva(argb[i]);
    // Clipped to the picture: a rectangle at x -3, 10 wide, covers columns 0 to 6, read from
    // bitmap column 3 on.
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.w, picture->width);
    int y1 = std::min(rect.y + rect.h, picture->height);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* indices = rect.data[0] + (y - rect.y) * rect.linesize[0];
        uint8_t* luma = picture->data[0] + y * picture->linesize[0];
        uint8_t* u = picture->data[1] + (y / 2) * picture->linesize[1];
        uint8_t* v = picture->data[2] + (y / 2) * picture->linesize[2];
        for (int x = x0; x < x1; ++x) {
            int index = indices[x - rect.x];
            if (index >= rect.nb_colors)
                continue;
            const YuvaColour& colour = palette[index];
            if (colour.alpha == 0)
                continue;
            luma[x] = blend(luma[x], colour.y, colour.alpha);
            // Each chroma sample covers a 2×2 block, and only the block's top-left pixel sets it.
            if (((x | y) & 1) == 0) {
                u[x / 2] = blend(u[x / 2], colour.u, colour.alpha);
                v[x / 2] = blend(v[x / 2], colour.v, colour.alpha);
            }
        }
    }
}

} // namespace

void DrawSubtitle(const AVSubtitle& subtitle, AVFrame* picture) {
    for (unsigned i = 0; i < subtitle.num_rects; ++i)
        drawRect(*subtitle.rects[i], picture);
}
