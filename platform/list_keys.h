// The keys that move a list's selection, and the row each moves it to.
#pragma once

#include <optional>

enum class ListKey { Up, Down, PageUp, PageDown, Home, End };

// The row `key` moves a selection at `selected` to (none selected counts as the first row),
// kept within a list of `count` rows, a page being `pageRows`; nullopt for an empty list.
std::optional<int> RowForListKey(ListKey key, int selected, int count, int pageRows);
