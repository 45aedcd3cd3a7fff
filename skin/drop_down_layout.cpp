/*
 * Lays the entries one lineStep (text height + 4) apart, starting 3 pixels down. It counts how
 * many fit above a 5-pixel bottom margin and sizes the drop-down from that count.
 */
#include "skin/drop_down_layout.h"

#include <algorithm>

DropDownLayout DropDownLayout::Compute(int textHeight, const std::vector<int>& textWidths,
                                       int availableHeight, int boxWidth) {
    DropDownLayout layout;
    layout.lineStep = textHeight + 4;
    layout.entries.reserve(textWidths.size());
    int total = 0, widest = 0, visibleHeight = 0;
    for (int textWidth : textWidths) {
        layout.entries.push_back({0, total + 3, 0, total + textHeight + 6});
        widest = std::max(widest, textWidth + 3);
        total += layout.lineStep;
        // Example: a text height of 14 gives a step of 18. With 100 pixels available, entries fit
        // while 18n + 5 < 100, so 5 are visible and the height is 95.
        if (total + 5 < availableHeight) {
            visibleHeight = total + 5;
            ++layout.visibleCount;
        }
    }
    layout.needsScrollBar = !textWidths.empty() && total + 6 > availableHeight;
    layout.height = layout.needsScrollBar ? visibleHeight : total + 5;
    // When no entry is visible, because there are none or none fits, the drop-down still gets 24
    // pixels.
    if (layout.visibleCount == 0)
        layout.height = 24;
    layout.width = std::max(boxWidth, widest + 10 + (layout.needsScrollBar ? 10 : 0));
    const int right = layout.width - (layout.needsScrollBar ? 15 : 5);
    for (Entry& entry : layout.entries) {
        entry.left = 5;
        entry.right = right;
    }
    return layout;
}

int DropDownLayout::AvailableHeightFor(int entries, int textHeight) {
    return entries * (textHeight + 4) + 5;
}
