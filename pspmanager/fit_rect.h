// Placing a picture inside a box without changing its shape.
#pragma once

struct FitRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const FitRect&) const = default;
};

// The rectangle inside `box` where a w x h picture is drawn: shrunk to fit when larger than
// the box (or enlarged to it when `enlarge` is set), keeping its aspect, and centred. An empty
// picture or box gives the empty rectangle.
FitRect FitRectKeepAspect(FitRect box, int w, int h, bool enlarge);
