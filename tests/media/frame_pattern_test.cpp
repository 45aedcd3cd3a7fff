// The frame-index picture must read back after what conversions do to it: scaling down to a
// thumbnail, bands around a scaled picture, and lossy coding.

#include "tools/mkmedia/frame_pattern.h"

#include <gtest/gtest.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Plane {
    int width, height;
    std::vector<uint8_t> pixels;
    Plane(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint8_t* row(int y) { return pixels.data() + size_t(y) * width; }
};

Plane drawn(int width, int height, int index) {
    Plane plane(width, height, 0);
    framepattern::drawLuma(plane.pixels.data(), width, width, height, index);
    return plane;
}

// Scales `source` to width x height with a smoothing filter and places it in a frame of
// frameWidth x frameHeight filled with black, centred.
Plane scaledIntoBands(Plane& source, int width, int height, int frameWidth, int frameHeight) {
    Plane scaled(width, height, 0);
    SwsContext* sws = sws_getContext(source.width, source.height, AV_PIX_FMT_GRAY8, width, height,
                                     AV_PIX_FMT_GRAY8, SWS_BICUBIC, nullptr, nullptr, nullptr);
    const uint8_t* in[1] = {source.pixels.data()};
    int inLines[1] = {source.width};
    uint8_t* out[1] = {scaled.pixels.data()};
    int outLines[1] = {width};
    sws_scale(sws, in, inLines, 0, source.height, out, outLines);
    sws_freeContext(sws);

    Plane framed(frameWidth, frameHeight, 16);
    int left = (frameWidth - width) / 2, top = (frameHeight - height) / 2;
    for (int y = 0; y < height; ++y)
        std::memcpy(framed.row(top + y) + left, scaled.row(y), width);
    return framed;
}

int readBack(Plane& plane) {
    framepattern::Reader reader;
    return reader.read(plane.pixels.data(), plane.width, plane.width, plane.height);
}

TEST(FramePattern, ReadsBackEveryIndexAtFullSize) {
    for (int index : {0, 1, 2, 5, 255, 1000, 1798, framepattern::kMaxIndex}) {
        Plane plane = drawn(720, 480, index);
        EXPECT_EQ(readBack(plane), index);
    }
}

TEST(FramePattern, SurvivesScalingAndBands) {
    struct Case {
        int width, height, frameWidth, frameHeight;
    } cases[] = {
        {160, 120, 160, 120}, // thumbnail
        {408, 272, 480, 272}, // 4:3 into 16:9 with side bands of 36
        {320, 180, 320, 240}, // letterbox
        {176, 144, 176, 144}, // odd aspect
    };
    Plane source = drawn(720, 480, 1234);
    for (const Case& c : cases) {
        Plane out = scaledIntoBands(source, c.width, c.height, c.frameWidth, c.frameHeight);
        EXPECT_EQ(readBack(out), 1234)
            << c.width << "x" << c.height << " in " << c.frameWidth << "x" << c.frameHeight;
    }
}

TEST(FramePattern, SurvivesNoise) {
    Plane plane = drawn(160, 120, 0xA5A);
    unsigned seed = 1;
    for (uint8_t& p : plane.pixels) {
        seed = seed * 1103515245 + 12345;
        p = static_cast<uint8_t>(std::clamp(int(p) + int((seed >> 16) % 61) - 30, 0, 255));
    }
    EXPECT_EQ(readBack(plane), 0xA5A);
}

TEST(FramePattern, PictureWithoutStripReadsAsUnknown) {
    Plane grey(320, 240, 128), black(320, 240, 16), tiny(8, 8, 128);
    EXPECT_EQ(readBack(grey), -1);
    EXPECT_EQ(readBack(black), -1);
    EXPECT_EQ(readBack(tiny), -1);
}

} // namespace
