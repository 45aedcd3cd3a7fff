// Whether a subtitle shows in a ripped movie: the authored disc's pictures are flat grey in
// their lower fifth, where its subtitles draw white cells.
#pragma once

#include "tests/support/decoded_stream.h"

#include <cstdlib>
#include <string>

// Hands `measure` the first picture at `fromSeconds` or later; -1 when there is none.
template <typename Measure>
double measureLowerFifth(const std::string& path, double fromSeconds, Measure measure) {
    testsupport::DecodedStream stream;
    std::string error;
    double detail = -1;
    if (!stream.open(path, AVMEDIA_TYPE_VIDEO, 0, error))
        return detail;
    stream.forEachFrame(
        [&](const AVFrame* frame) {
            double time = frame->best_effort_timestamp * av_q2d(stream.stream()->time_base);
            if (time < fromSeconds)
                return true;
            detail = 0;
            for (int y = frame->height * 4 / 5; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x)
                    detail += measure(frame->data[0][y * frame->linesize[0] + x]);
            detail /= frame->width * (frame->height - frame->height * 4 / 5);
            return false;
        },
        error);
    return detail;
}

// How far the lower fifth of the first picture after `fromSeconds` is from flat grey;
// -1 when the movie cannot be decoded.
inline double bottomDetail(const std::string& path, double fromSeconds) {
    return measureLowerFifth(path, fromSeconds, [](int luma) { return std::abs(luma - 128); });
}

// The share of the lower fifth's pixels that are white, as the subtitles' cells are (the
// pictures are grey there, bands black); -1 when the movie cannot be decoded.
inline double subtitleShare(const std::string& path, double fromSeconds) {
    return measureLowerFifth(path, fromSeconds, [](int luma) { return luma > 200 ? 1 : 0; });
}
