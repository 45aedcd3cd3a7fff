// How faithful a ripped movie is to its source: the movie's pictures against the source's
// pictures decoded and scaled with a high-quality filter to the movie's active picture, and
// the movie's sound against the source's decoded sound.
#pragma once

#include <string>

namespace bench {

// Where the picture lies in the movie's frame, between its pad bands.
struct ActivePicture {
    int left = 0, top = 0, width = 0, height = 0;
};

struct RipQuality {
    bool ok = false;
    int pictures = 0;    // pictures compared: every 10th of the movie
    double ssim = 0;     // mean luma SSIM of those
    double psnr = 0;     // mean luma PSNR of those, dB
    double soundSnr = 0; // dB, over the time-aligned tracks but their first and last second
    int soundLag = 0;    // samples the movie's sound lags the source's
};

// `source` is a plain MPEG program stream of the title the movie was made from, from its
// start; the movie starts there too.
RipQuality MeasureRipQuality(const std::string& movie, const std::string& source,
                             const ActivePicture& active);

} // namespace bench
