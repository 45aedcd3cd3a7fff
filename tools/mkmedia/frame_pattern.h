#pragma once

#include <cstdint>
#include <vector>

// The picture mkmedia draws: a mid-grey field with a horizontal strip across its middle. The
// strip is a row of equal cells: white, black, twelve bits of the frame index (most
// significant first, white = 1), black, white. The outer white cells mark where the strip
// begins and ends, so a reader finds it again after scaling, letterbox or pillarbox bands and
// lossy coding; the black and white cells give the reference levels for the bits.
namespace framepattern {

constexpr int kIndexBits = 12;
constexpr int kCells = kIndexBits + 4;
constexpr int kMaxIndex = (1 << kIndexBits) - 1;

// Luma levels as drawn (limited range).
constexpr uint8_t kWhite = 235;
constexpr uint8_t kBlack = 16;
constexpr uint8_t kGrey = 128;

// Strip placement as a fraction of the picture.
constexpr double kStripLeft = 0.05;
constexpr double kStripRight = 0.95;
constexpr double kStripTop = 0.35;
constexpr double kStripBottom = 0.65;

// Draws the picture of frame `index` (taken modulo kMaxIndex + 1) into an 8-bit luma plane.
// Chroma planes, if any, are the caller's: neutral grey (128) keeps the picture colourless.
void drawLuma(uint8_t* luma, int linesize, int width, int height, int index);

// Whether cell `cell` (0 .. kCells-1) of frame `index` is white.
bool cellIsWhite(int index, int cell);

// Reads the frame index back from a decoded luma plane. Keeps its scan buffer between calls.
class Reader {
public:
    // The index, or -1 when no strip is found or its levels cannot be told apart.
    int read(const uint8_t* luma, int linesize, int width, int height);

private:
    std::vector<int> profile_;
};

} // namespace framepattern
