/*
 * Splits a cell rectangle into check box, image, text and progress-bar areas from left to right.
 * Each part starts where the previous one ended, so the text gets whatever the check box and image
 * leave. The bar, when there is one, is carved out of the text area, and its filled width is
 * scaled from the clamped position.
 */
#include "skin/cell_layout.h"

#include <algorithm>

namespace {

CellRect CheckBoxOf(const CellRect& cell, const CellInfo& info) {
    // The check box is a square as tall as the cell.
    const int side = cell.Height();
    const int left = info.centreCheckBox ? cell.left + (cell.Width() - side) / 2 : cell.left;
    return {left, cell.top, left + side, cell.bottom};
}

CellRect ImageOf(const CellRect& cell, const CellInfo& info, int after, int width, int height) {
    const int w = std::min(width, cell.Width());
    const int h = std::min(height, cell.Height());
    const int left = info.centreImage ? cell.left + (cell.Width() - w) / 2 : after;
    const int top = cell.top + (cell.Height() - h) / 2;
    return {left, top, std::min(left + w, cell.right), top + h};
}

} // namespace

CellLayout CellLayout::Of(const CellRect& cell, const CellInfo& info, int imageWidth,
                          int imageHeight) {
    CellLayout layout;
    int textLeft = cell.left;
    if (info.hasCheckBox) {
        layout.checkBox = CheckBoxOf(cell, info);
        textLeft = layout.checkBox.right;
    }
    if (info.image >= 0 && imageWidth > 0 && imageHeight > 0) {
        // Without a check box the image starts one pixel in from the cell's left edge.
        const int after = info.hasCheckBox ? layout.checkBox.right : cell.left + 1;
        layout.image = ImageOf(cell, info, after, imageWidth, imageHeight);
        textLeft = layout.image.right;
    }
    // The min keeps the text rectangle from starting past the cell's right edge, so it becomes
    // empty rather than inverted.
    layout.text = {std::min(textLeft, cell.right), cell.top, cell.right, cell.bottom};
    if (info.HasBar()) {
        layout.barText = layout.text.Shrunk(1, 1, 2, 1);
        if (info.barInset != 0)
            layout.barText = layout.barText.Shrunk(2, 2, 2, 2);
        layout.bar = layout.barText.Shrunk(0, 2, 0, 2);
        const int width = std::max(0, layout.bar.Width());
        const int position = info.ClampedBarPosition();
        layout.barFill =
            position >= info.barMaximum
                ? width
                : static_cast<int>(static_cast<long long>(width) * position / info.barMaximum);
    }
    return layout;
}
