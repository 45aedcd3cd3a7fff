#include "skin/list_scroll_metrics.h"

#include <algorithm>
#include <cmath>

// The vertical bar ends in the down arrow and a corner square; the horizontal one in the right
// arrow alone. The thumb's far end stops at the down arrow, or one pixel over the right arrow.
int ListScrollMetrics::TrackLength() const {
    return Vertical() ? m_length - kThumb - kArrow - kCorner - kArrow + 2
                      : m_length - kThumb - kArrow - kArrow + 1;
}

int ListScrollMetrics::FirstThumbStart() const {
    return Vertical() ? kArrow : kArrow - 1;
}

int ListScrollMetrics::LastThumbStart() const {
    return Vertical() ? m_length - kThumb - kArrow - kCorner : m_length - kThumb - kArrow + 1;
}

int ListScrollMetrics::SecondArrowStart() const {
    return Vertical() ? m_length - kArrow - kCorner : m_length - kArrow;
}

bool ListScrollMetrics::HasThumb(int limit) const {
    return limit > 0 && TrackLength() > 0 && LastThumbStart() >= FirstThumbStart();
}

double ListScrollMetrics::Unit(int limit) const {
    return HasThumb(limit) ? static_cast<double>(TrackLength()) / limit : 0.0;
}

int ListScrollMetrics::ClampThumbStart(int start) const {
    return std::clamp(start, FirstThumbStart(), std::max(FirstThumbStart(), LastThumbStart()));
}

int ListScrollMetrics::ThumbStart(int position, int limit) const {
    if (!HasThumb(limit))
        return FirstThumbStart();
    // position x (track / limit), multiplied first so whole products stay whole
    const double along =
        static_cast<double>(std::clamp(position, 0, limit)) * TrackLength() / limit;
    int start = static_cast<int>(along) + kArrow - 1;
    if (position >= limit)
        start += 10; // at the end the thumb closes the gap to the second arrow
    return ClampThumbStart(start);
}

int ListScrollMetrics::PositionAt(int start, int limit) const {
    if (!HasThumb(limit))
        return 0;
    // At the end of the track the thumb stands for the limit, which the division by the unit
    // alone misses by the pixels the thumb jumps there.
    if (start >= LastThumbStart())
        return limit;
    const double position = static_cast<double>(start - kArrow + 1) * limit / TrackLength();
    return std::clamp(static_cast<int>(position), 0, limit);
}
