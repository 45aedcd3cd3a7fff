#include "skin/text_ellipsis.h"

int EllipsisKeep(int length, int margin, int available, int ellipsisWidth,
                 const std::function<int(int)>& prefixWidth) {
    if (length <= 0 || prefixWidth(length) + margin < available)
        return length;
    // Widths grow with the length, so the longest fitting beginning is found by halving.
    auto fits = [&](int n) { return prefixWidth(n) + margin + ellipsisWidth < available; };
    int low = 0;           // fits, or the empty beginning
    int high = length - 1; // the longest candidate
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}
