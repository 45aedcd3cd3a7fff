#pragma once

#include <vector>

// Where the entries of a combo box's drop-down lie and how big the drop-down is, from the
// text height, each entry's text width, the available height and the box's width. Entry
// rectangles are in unscrolled drop-down coordinates, edges included.
struct DropDownLayout {
    struct Entry {
        int left, top, right, bottom;
    };
    std::vector<Entry> entries;
    int width = 0;
    int height = 0;
    int visibleCount = 0;
    int lineStep = 0;
    bool needsScrollBar = false;

    static DropDownLayout Compute(int textHeight, const std::vector<int>& textWidths,
                                  int availableHeight, int boxWidth);
    // The available height that holds `entries` entries without a scroll bar, with room to spare
    // for no further one: 10 entries' height + 5 keeps nine entries free of a bar.
    static int AvailableHeightFor(int entries, int textHeight);
};
