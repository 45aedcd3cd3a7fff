/*
 * Draws and reads the frame-index pattern: a horizontal strip of kCells cells on a grey field. The
 * two outer cells are always white and the next two always black, while the cells between carry
 * the index's bits, most significant first. drawLuma paints the pattern into a luma plane.
 * Reader::read averages a band of middle rows, locates the strip by its bright outer cells, takes
 * white and black levels from the four fixed cells, and thresholds the rest back into bits.
 */
#include "tools/mkmedia/frame_pattern.h"

#include <algorithm>
#include <cstring>

namespace framepattern {

namespace {

// Rounds to the nearest pixel: a fraction of 0.15 of 250 is 37.5, which becomes 38.
int stripEdge(int size, double fraction) {
    return static_cast<int>(size * fraction + 0.5);
}

// Mean of profile[from, to), or 0 for an empty range.
int meanOf(const std::vector<int>& profile, int from, int to) {
    if (to <= from)
        return 0;
    long sum = 0;
    for (int x = from; x < to; ++x)
        sum += profile[x];
    return static_cast<int>(sum / (to - from));
}

} // namespace

// The index is masked to kMaxIndex first, so larger indices wrap. Cell 2 carries bit kIndexBits -
// 1.
bool cellIsWhite(int index, int cell) {
    index &= kMaxIndex;
    if (cell == 0 || cell == kCells - 1)
        return true;
    if (cell == 1 || cell == kCells - 2)
        return false;
    int bit = kIndexBits - 1 - (cell - 2);
    return (index >> bit) & 1;
}

// Cell edges come from integer division of the strip's span, so cells differ in width by at most
// one pixel and cover the strip without gaps.
void drawLuma(uint8_t* luma, int linesize, int width, int height, int index) {
    for (int y = 0; y < height; ++y)
        std::memset(luma + static_cast<long>(y) * linesize, kGrey, width);
    int left = stripEdge(width, kStripLeft);
    int right = stripEdge(width, kStripRight);
    int top = stripEdge(height, kStripTop);
    int bottom = stripEdge(height, kStripBottom);
    for (int cell = 0; cell < kCells; ++cell) {
        int x0 = left + (right - left) * cell / kCells;
        int x1 = left + (right - left) * (cell + 1) / kCells;
        uint8_t level = cellIsWhite(index, cell) ? kWhite : kBlack;
        for (int y = top; y < bottom; ++y)
            std::memset(luma + static_cast<long>(y) * linesize + x0, level, x1 - x0);
    }
}

// Returns -1 when the picture is too small, no strip is found, cells are under 2 pixels wide, or
// white and black differ by less than 40. For a height of 240 the band is 12 rows, rows 114 to
// 125.
int Reader::read(const uint8_t* luma, int linesize, int width, int height) {
    if (width < kCells || height < 1)
        return -1;
    // Average a band of rows around the middle into one row.
    int band = std::max(1, height / 20);
    int y0 = std::max(0, height / 2 - band / 2);
    int y1 = std::min(height, y0 + band);
    profile_.assign(width, 0);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = luma + static_cast<long>(y) * linesize;
        for (int x = 0; x < width; ++x)
            profile_[x] += row[x];
    }
    for (int& v : profile_)
        v /= (y1 - y0);

    // The outer white cells are the only parts brighter than the grey field and the bands.
    const int edgeLevel = (kGrey + kWhite) / 2;
    auto first =
        std::find_if(profile_.begin(), profile_.end(), [&](int v) { return v > edgeLevel; });
    auto last =
        std::find_if(profile_.rbegin(), profile_.rend(), [&](int v) { return v > edgeLevel; });
    if (first == profile_.end())
        return -1;
    // `right` is one past the last bright column.
    int left = static_cast<int>(first - profile_.begin());
    int right = width - static_cast<int>(last - profile_.rbegin());
    double cellWidth = double(right - left) / kCells;
    if (cellWidth < 2)
        return -1;

    // Only the middle half of each cell is averaged, which keeps blurred edges out, and at least
    // one column is always sampled.
    auto cellMean = [&](int cell) {
        int from = left + static_cast<int>(cellWidth * (cell + 0.25) + 0.5);
        int to = left + static_cast<int>(cellWidth * (cell + 0.75) + 0.5);
        return meanOf(profile_, from, std::max(to, from + 1));
    };
    int white = (cellMean(0) + cellMean(kCells - 1)) / 2;
    int black = (cellMean(1) + cellMean(kCells - 2)) / 2;
    if (white - black < 40)
        return -1;
    int threshold = (white + black) / 2;
    int index = 0;
    // Bits are read most significant first, in the order cellIsWhite draws them.
    for (int cell = 2; cell < kCells - 2; ++cell)
        index = (index << 1) | (cellMean(cell) > threshold ? 1 : 0);
    return index;
}

} // namespace framepattern
