#include "bench/disc/luma_quality.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kSize = 32;

std::vector<uint8_t> plane(int (*value)(int x, int y)) {
    std::vector<uint8_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[static_cast<size_t>(y * kSize + x)] = static_cast<uint8_t>(value(x, y));
    return pixels;
}

bench::LumaPlane view(const std::vector<uint8_t>& pixels) {
    return {pixels.data(), kSize};
}

int stripes(int x, int) {
    return x % 2 ? 200 : 50;
}

TEST(LumaQuality, EqualPlanesScoreTheTop) {
    std::vector<uint8_t> a = plane(stripes);
    EXPECT_DOUBLE_EQ(bench::LumaSsim(view(a), view(a), kSize, kSize), 1.0);
    EXPECT_DOUBLE_EQ(bench::LumaPsnr(view(a), view(a), kSize, kSize), 100.0);
}

TEST(LumaQuality, FiguresOfKnownDifferences) {
    // A uniform difference of 4: MSE 16. Flat planes of means 100 and 104: only the means'
    // term of SSIM differs from 1.
    std::vector<uint8_t> a = plane([](int, int) { return 100; });
    std::vector<uint8_t> b = plane([](int, int) { return 104; });
    EXPECT_NEAR(bench::LumaPsnr(view(a), view(b), kSize, kSize),
                10 * std::log10(255.0 * 255.0 / 16), 1e-9);
    double c1 = (0.01 * 255) * (0.01 * 255);
    EXPECT_NEAR(bench::LumaSsim(view(a), view(b), kSize, kSize),
                (2 * 100.0 * 104 + c1) / (100.0 * 100 + 104.0 * 104 + c1), 1e-9);
}

TEST(LumaQuality, StructureLostScoresLow) {
    // Stripes against their inverse keep mean and contrast but not structure; stripes against
    // a flat plane of their mean lose the contrast.
    std::vector<uint8_t> a = plane(stripes);
    std::vector<uint8_t> inverse = plane([](int x, int y) { return 250 - stripes(x, y); });
    std::vector<uint8_t> flat = plane([](int, int) { return 125; });
    EXPECT_LT(bench::LumaSsim(view(a), view(inverse), kSize, kSize), -0.9);
    EXPECT_LT(bench::LumaSsim(view(a), view(flat), kSize, kSize), 0.02);
    EXPECT_GT(bench::LumaSsim(view(a), view(flat), kSize, kSize), 0.0);
}

} // namespace
