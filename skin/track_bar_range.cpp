/*
 * Keeps a track bar's position inside its range and converts between that position and the thumb's
 * left edge in pixels. Both conversions spread the range over the channel width minus the thumb
 * width.
 */
#include "skin/track_bar_range.h"

#include <algorithm>
#include <cmath>

void TrackBarRange::SetRange(int minimum, int maximum) {
    m_min = minimum;
    // A maximum below the minimum is raised to it, so SetRange(10, 5) leaves the one-value range
    // 10..10.
    m_max = std::max(minimum, maximum);
    m_pos = std::clamp(m_pos, m_min, m_max);
}

bool TrackBarRange::SetPos(int position) {
    position = std::clamp(position, m_min, m_max);
    if (position == m_pos)
        return false;
    m_pos = position;
    return true;
}

int TrackBarRange::ThumbLeft(int width, int thumbWidth) const {
    const int travel = width - thumbWidth;
    if (m_max == m_min || travel <= 0)
        return 0;
    // The product is taken in long long so that a wide range times a wide channel cannot overflow
    // int; for example, range 0..100, position 50 and travel 200 give 50 * 200 / 100 = 100.
    return static_cast<int>(static_cast<long long>(m_pos - m_min) * travel / (m_max - m_min));
}

int TrackBarRange::PositionAt(int left, int width, int thumbWidth) const {
    const int travel = width - thumbWidth;
    if (m_max == m_min || travel <= 0)
        return m_min;
    const double position = m_min + static_cast<double>(left) * (m_max - m_min) / travel;
    return std::clamp(static_cast<int>(std::lround(position)), m_min, m_max);
}

// Integer percent of the maximum; a maximum of 0 shows 0 %.
int TrackBarRange::Percent() const {
    if (m_max == 0)
        return 0;
    return static_cast<int>(static_cast<long long>(m_pos) * 100 / m_max);
}
