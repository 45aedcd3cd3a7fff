#pragma once

#include "skin/scrollable_list.h"

// The arithmetic of a list scroll bar along its length: where the thumb of a list at a given
// position and limit starts, and which position a thumb start stands for. A bar has an arrow
// at each end (and a corner square below the vertical one) and a thumb counted 75 px long.
class ListScrollMetrics {
public:
    static constexpr int kArrow = 16;
    static constexpr int kThumb = 75;
    static constexpr int kCorner = 16;

    ListScrollMetrics(ScrollAxis axis, int barLength) : m_axis(axis), m_length(barLength) {}

    // Pixels the thumb can travel, as the list's position spreads over them.
    int TrackLength() const;
    // Whether a thumb is shown: the list can scroll and the bar has room for the thumb.
    bool HasThumb(int limit) const;
    // Pixels per scroll unit; 0 when there is no thumb.
    double Unit(int limit) const;
    // Where the thumb starts along the bar; only meaningful when HasThumb.
    int ThumbStart(int position, int limit) const;
    // The position a thumb starting at `start` stands for, within 0 .. limit.
    int PositionAt(int start, int limit) const;
    // The thumb's start kept inside the track.
    int ClampThumbStart(int start) const;

    int FirstThumbStart() const;
    int LastThumbStart() const;
    // Where the second arrow starts (down or right).
    int SecondArrowStart() const;

private:
    bool Vertical() const { return m_axis == ScrollAxis::Vertical; }

    ScrollAxis m_axis;
    int m_length;
};
