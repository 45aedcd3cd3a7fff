// Whether a subtitle shows in a ripped movie: the authored disc's pictures are flat grey in
// their lower fifth, where its subtitles are drawn.
#pragma once

#include "tests/support/decoded_stream.h"

#include <cstdlib>
#include <string>

// How far the lower fifth of the first picture after `fromSeconds` is from flat grey: large
// where a subtitle shows; -1 when the movie cannot be decoded.
inline double bottomDetail(const std::string& path, double fromSeconds) {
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
                    detail += std::abs(frame->data[0][y * frame->linesize[0] + x] - 128);
            detail /= frame->width * (frame->height - frame->height * 4 / 5);
            return false;
        },
        error);
    return detail;
}
