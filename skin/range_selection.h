#pragma once

#include <functional>

// The values of a two-thumb range slider: bounds [min, max] and a selection [left, right]
// kept inside them, and how drags and arrow keys move the selection. Pixel arithmetic takes
// the track width (the pixel length [min, max] is spread over); a range of no width or a
// track of no pixels moves nothing.
class RangeSelection {
public:
    // What moved, as the parent is told: the left end, the right end, or both.
    enum Part { LeftEnd = 0, RightEnd = 1, BothEnds = 2 };
    using Listener = std::function<void(Part part)>;

    void SetListener(Listener listener) { m_listener = std::move(listener); }

    void SetBounds(double a, double b);
    void SetSelection(double left, double right);
    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Left() const { return m_left; }
    double Right() const { return m_right; }

    // The pixel along the track of a value, rounded half up; 0 when there is nothing to spread.
    int PixelOf(double value, int trackWidth) const;

    // Drags: `centre` is the new centre of the dragged part in client pixels (the thumbs are
    // kThumbWidth wide and the track starts one thumb in). Each tells the listener once.
    void DragLeftThumb(int centre, int trackWidth);
    void DragRightThumb(int centre, int trackWidth);
    void DragBar(int centre, int trackWidth);

    // Left or Right arrow: the whole selection moves by one pixel's worth of value, or with
    // Shift only the right end. Nothing happens with Ctrl, nor when the step is 0. Returns
    // whether the key was one the slider takes.
    bool StepByKey(bool rightArrow, bool shift, bool control, int trackWidth);

    static constexpr int kThumbWidth = 13;

private:
    void Normalise();
    void Tell(Part part);
    double ValueAt(int pixel, int trackWidth) const;

    double m_min = 0, m_max = 1;
    double m_left = 0, m_right = 1;
    Listener m_listener;
};
