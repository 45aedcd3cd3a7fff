#pragma once

#include "skin/cell_info.h"

// A rectangle as the cell geometry counts it: right and bottom are one past the last pixel.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    CellRect Shrunk(int l, int t, int r, int b) const {
        return {left + l, top + t, right - r, bottom - b};
    }
    bool operator==(const CellRect&) const = default;
};

// Where the parts of one cell of the owner-data list lie, shared by drawing and hit-testing.
struct CellLayout {
    CellRect checkBox; // empty without a check box
    CellRect image;    // empty without an image
    CellRect text;     // what is left for the text
    CellRect bar;      // empty without a bar
    CellRect barText;  // where the text over a bar goes
    int barFill = 0;   // pixels of the bar that are filled

    // `imageWidth`, `imageHeight`: the image list's image size.
    static CellLayout Of(const CellRect& cell, const CellInfo& info, int imageWidth,
                         int imageHeight);
};
