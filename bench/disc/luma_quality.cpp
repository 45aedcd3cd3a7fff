/*
 * Compares a picture's 8-bit luma plane with a reference plane of the same width and height.
 * LumaSsim averages structural similarity over overlapping windows. LumaPsnr turns the mean
 * squared difference into decibels. Both step through rows by each plane's own stride, so either
 * plane may be a view into a larger buffer.
 */
#include "bench/disc/luma_quality.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bench {

namespace {

constexpr int kWindow = 8;
constexpr int kStep = 4;
// The standard SSIM constants for 8-bit samples, which keep the quotient finite on flat windows.
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

double windowSsim(LumaPlane a, LumaPlane b, int x0, int y0) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = y0; y < y0 + kWindow; ++y) {
        const uint8_t* ra = a.data + static_cast<std::ptrdiff_t>(y) * a.stride;
        const uint8_t* rb = b.data + static_cast<std::ptrdiff_t>(y) * b.stride;
        for (int x = x0; x < x0 + kWindow; ++x) {
            double va = ra[x], vb = rb[x];
            sa += va;
            sb += vb;
            saa += va * va;
            sbb += vb * vb;
            sab += va * vb;
        }
    }
    constexpr double n = kWindow * kWindow;
    double ma = sa / n, mb = sb / n;
    // Population variances and covariance from the sums, as the mean of the products less the
    // product of the means.
    double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
    return (2 * ma * mb + kC1) * (2 * cov + kC2) / ((ma * ma + mb * mb + kC1) * (va + vb + kC2));
}

} // namespace

double LumaSsim(LumaPlane picture, LumaPlane reference, int width, int height) {
    double sum = 0;
    int windows = 0;
    // Windows start every 4 pixels and must fit whole, so a 320 x 240 plane gives 79 x 59 = 4661
    // windows. A plane under 8 pixels in either direction has no window and scores 1.
    for (int y = 0; y + kWindow <= height; y += kStep) {
        for (int x = 0; x + kWindow <= width; x += kStep) {
            sum += windowSsim(picture, reference, x, y);
            ++windows;
        }
    }
    return windows ? sum / windows : 1.0;
}

double LumaPsnr(LumaPlane picture, LumaPlane reference, int width, int height) {
    double squares = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* ra = picture.data + static_cast<std::ptrdiff_t>(y) * picture.stride;
        const uint8_t* rb = reference.data + static_cast<std::ptrdiff_t>(y) * reference.stride;
        for (int x = 0; x < width; ++x) {
            double d = static_cast<double>(ra[x]) - rb[x];
            squares += d * d;
        }
    }
    double mse = squares / (static_cast<double>(width) * height);
    // Equal planes give an mse of 0 and 100 dB, and the cap keeps tiny errors at or below that. An
    // mse of 65.025 gives 10·log10(1000) = 30 dB.
    return mse > 0 ? std::min(100.0, 10 * std::log10(255.0 * 255.0 / mse)) : 100.0;
}

} // namespace bench
