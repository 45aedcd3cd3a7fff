// How close a picture's luma plane is to a reference's, over the same width and height.
#pragma once

#include <cstdint>

namespace bench {

struct LumaPlane {
    const uint8_t* data = nullptr;
    int stride = 0;
};

// Mean structural similarity over 8 x 8 windows taken every 4 pixels; 1 for equal planes.
double LumaSsim(LumaPlane picture, LumaPlane reference, int width, int height);
// Peak signal-to-noise ratio in dB, at most 100 (equal planes).
double LumaPsnr(LumaPlane picture, LumaPlane reference, int width, int height);

} // namespace bench
