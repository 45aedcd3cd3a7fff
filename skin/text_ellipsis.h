#pragma once

#include <functional>

// How many leading characters of a text to keep when it is shortened with "..." to fit a
// width: the text stays whole when its width plus the margin is below the available width;
// otherwise the longest beginning whose width plus the margin plus the width of "..." is below
// it, which may be none at all (then only "..." is drawn, clipped by the cell).
//
// `prefixWidth(n)` gives the width of the first n characters; it must grow with n.
// Returns `length` when the text stays whole.
int EllipsisKeep(int length, int margin, int available, int ellipsisWidth,
                 const std::function<int(int)>& prefixWidth);
