/*
 * Keeps a slider's selection inside its bounds and moves it for drags and arrow keys, telling the
 * listener what moved. SetBounds and SetSelection both end in Normalise, which clamps. Drags and
 * keys turn client pixels into values with ValueAt, after taking away the offset of the dragged
 * part.
 */
#include "skin/range_selection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// NaN and infinities become the fallback, so the comparisons that follow only ever see real
// numbers.
double Finite(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}
} // namespace

void RangeSelection::Tell(Part part) {
    if (m_listener)
        m_listener(part);
}

void RangeSelection::SetBounds(double a, double b) {
    a = Finite(a, 0);
    b = Finite(b, 0);
    m_min = std::min(a, b);
    m_max = std::max(a, b);
    Normalise();
}

// A pair given the wrong way round is put in order; values that are not numbers become min.
void RangeSelection::SetSelection(double left, double right) {
    left = Finite(left, m_min);
    right = Finite(right, m_min);
    if (left > right)
        std::swap(left, right);
    m_left = left;
    m_right = right;
    Normalise();
}

void RangeSelection::Normalise() {
    // The left end is clamped first, then the right. Each end that moves tells the listener, and
    // an end pulled past the other drags the other end along.
    if (m_left < m_min) {
        m_left = m_min;
        Tell(LeftEnd);
        if (m_right < m_left) {
            m_right = m_left;
            Tell(RightEnd);
        }
    }
    if (m_right > m_max) {
        m_right = m_max;
        Tell(RightEnd);
        if (m_left > m_right) {
            m_left = m_right;
            Tell(LeftEnd);
        }
    }
}

int RangeSelection::PixelOf(double value, int trackWidth) const {
    const double range = m_max - m_min;
    if (range <= 0 || trackWidth <= 0)
        return 0;
    // Example: bounds 0 to 10, a 200-pixel track and value 2.5 give 200 * 2.5 / 10 + 0.5 = 50.5,
    // which truncates to pixel 50.
    return static_cast<int>(trackWidth * (value - m_min) / range + 0.5);
}

double RangeSelection::ValueAt(int pixel, int trackWidth) const {
    return static_cast<double>(pixel) / trackWidth * (m_max - m_min);
}

void RangeSelection::DragLeftThumb(int centre, int trackWidth) {
    if (trackWidth > 0) {
        // The left thumb is drawn at its value's pixel, so that pixel is the centre less half a
        // thumb, which integer division makes 6.
        m_left = m_min + ValueAt(centre - kThumbWidth / 2, trackWidth);
        if (m_left >= m_right)
            m_left = m_right;
        if (m_left <= m_min)
            m_left = m_min;
    }
    Tell(LeftEnd);
}

void RangeSelection::DragRightThumb(int centre, int trackWidth) {
    if (trackWidth > 0) {
        // The right thumb is drawn one thumb further right, so its centre stands 13 + 6 = 19
        // pixels past its value's pixel.
        m_right = m_min + ValueAt(centre - 3 * kThumbWidth / 2, trackWidth);
        if (m_right <= m_left)
            m_right = m_left;
        if (m_right >= m_max)
            m_right = m_max;
    }
    Tell(RightEnd);
}

void RangeSelection::DragBar(int centre, int trackWidth) {
    if (trackWidth > 0) {
        const double width = m_right - m_left;
        // The bar's centre lies one thumb right of the midpoint of the ends' pixels. Taking
        // kThumbWidth away therefore gives the selection's middle as an offset above min.
        const double middle = ValueAt(centre - kThumbWidth, trackWidth);
        m_left = m_min + middle - width / 2;
        m_right = m_min + middle + width / 2;
        // Running into either bound pushes the whole selection back inside, with its width
        // unchanged.
        if (m_left <= m_min) {
            m_left = m_min;
            m_right = m_min + width;
        }
        if (m_right >= m_max) {
            m_right = m_max;
            m_left = m_max - width;
        }
    }
    Tell(BothEnds);
}

bool RangeSelection::StepByKey(bool rightArrow, bool shift, bool control, int trackWidth) {
    if (control)
        return false;
    if (trackWidth <= 0)
        return true;
    const double step = (m_max - m_min) / trackWidth;
    if (step <= 0)
        return true;
    // Both ends are first snapped to whole steps. Example: bounds 0 to 10 on a 100-pixel track
    // give a step of 0.1. A left end of 2.34 becomes step 23, and Right moves it to 24, which is
    // value 2.4.
    int left = static_cast<int>((m_left - m_min) / step + 0.5);
    int right = static_cast<int>((m_right - m_min) / step + 0.5);
    const int delta = rightArrow ? 1 : -1;
    right += delta;
    if (!shift)
        left += delta;
    else if (right < left)
        right = left;
    // The move is kept only when both ends stay on the track; the listener is told in either case.
    if (left >= 0 && right <= trackWidth) {
        m_left = m_min + left * step;
        m_right = m_min + right * step;
    }
    Tell(shift ? RightEnd : BothEnds);
    return true;
}
