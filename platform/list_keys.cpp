/*
 * Maps a navigation key to a row by clamping the current selection into range and stepping from
 * it, the result kept within 0 to count - 1.
 */
#include "platform/list_keys.h"

#include <algorithm>

std::optional<int> RowForListKey(ListKey key, int selected, int count, int pageRows) {
    if (count <= 0)
        return std::nullopt;
    const int last = count - 1;
    // A selection of -1 or past the end starts from the nearest row; Down from -1 in 5 rows gives
    // 1.
    const int from = std::clamp(selected, 0, last);
    switch (key) {
    case ListKey::Up:
        return std::max(from - 1, 0);
    case ListKey::Down:
        return std::min(from + 1, last);
    case ListKey::PageUp:
        return std::max(from - pageRows, 0);
    case ListKey::PageDown:
        return std::min(from + pageRows, last);
    case ListKey::Home:
        return 0;
    case ListKey::End:
        return last;
    }
    return std::nullopt;
}
