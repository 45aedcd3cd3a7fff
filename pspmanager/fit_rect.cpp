#include "pspmanager/fit_rect.h"

#include <cstdint>

namespace {

// a * b / c rounded to the nearest integer, without overflow for picture sizes.
int mulDiv(int a, int b, int c) {
    int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>((product + c / 2) / c);
}

} // namespace

FitRect FitRectKeepAspect(FitRect box, int w, int h, bool enlarge) {
    const int W = box.width;
    const int H = box.height;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    // H / W > h / w: the picture is wider than the box.
    if (static_cast<int64_t>(H) * w > static_cast<int64_t>(h) * W) {
        if (W < w || enlarge) {
            h = mulDiv(W, h, w);
            w = W;
        }
    } else if (H < h || enlarge) {
        w = mulDiv(H, w, h);
        h = H;
    }
    return {box.left + (W - w) / 2, box.top + (H - h) / 2, w, h};
}
