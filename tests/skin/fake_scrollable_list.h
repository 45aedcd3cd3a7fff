#pragma once

#include "skin/scrollable_list.h"

#include <algorithm>
#include <string>
#include <vector>

// A list the scroll bars drive: positions, limits and a log of what it was asked to do.
class FakeScrollableList : public IScrollableList {
public:
    int pos[2] = {0, 0};   // horizontal, vertical
    int limit[2] = {0, 0}; // 0: cannot scroll
    int rowHeight = 18;
    int page = 10;
    std::vector<std::string> calls;

    int GetScrollPos(ScrollAxis axis) const override { return pos[Index(axis)]; }
    int GetScrollLimit(ScrollAxis axis) const override { return limit[Index(axis)]; }
    void ScrollLine(ScrollAxis axis, int direction) override {
        calls.push_back(direction < 0 ? "line back" : "line forward");
        Move(axis, direction);
    }
    void ScrollPage(ScrollAxis axis, int direction) override {
        calls.push_back(direction < 0 ? "page back" : "page forward");
        Move(axis, direction * page);
    }
    void ScrollBy(int dx, int dy) override {
        calls.push_back("by " + std::to_string(dx) + " " + std::to_string(dy));
        Move(ScrollAxis::Horizontal, dx);
        // Pixels become whole rows by integer division, which truncates toward zero: with
        // rowHeight 18, dy 40 moves two rows and dy -17 moves none.
        Move(ScrollAxis::Vertical, dy / rowHeight);
    }
    int GetRowHeight() const override { return rowHeight; }

private:
    static int Index(ScrollAxis axis) { return axis == ScrollAxis::Vertical ? 1 : 0; }
    void Move(ScrollAxis axis, int amount) {
        int& p = pos[Index(axis)];
        p = std::clamp(p + amount, 0, limit[Index(axis)]);
    }
};
