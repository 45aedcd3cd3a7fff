/*
 * Works out where each piece of the progress bar's picture is drawn. The bar's end is scaled from
 * the position's share of the range. Pieces are then listed in drawing order: the track and the
 * fill from right to left, the centre, the piece after the bar, both caps, and the bar's two ends.
 */
#include "skin/progress_pieces.h"

#include <algorithm>

ProgressPieces ProgressPieces::Compute(int width, int pieceWidth, int position, int minimum,
                                       int maximum) {
    ProgressPieces result;
    const int w = pieceWidth;
    const int usable = width - 2 * w;
    if (w <= 0 || usable < 0)
        return result;
    result.last = width - w;
    long long done = 0;
    if (maximum > minimum)
        done = static_cast<long long>(position - minimum) * usable / (maximum - minimum);
    result.end = std::clamp(static_cast<int>(w + done), w, result.last);

    auto& pieces = result.pieces;
    int c = result.last / w * w;
    for (; c > result.end; c -= w)
        pieces.push_back({7, c});
    for (; c >= 0; c -= w)
        pieces.push_back({4, c});
    pieces.push_back({3, result.end / 2});
    if (result.end < result.last - w)
        pieces.push_back({6, result.end + w});
    pieces.push_back({0, 0});
    pieces.push_back({8, result.last});
    pieces.push_back({2, 0});
    pieces.push_back({5, result.end});
    return result;
}
