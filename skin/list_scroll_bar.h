#pragma once

#include "platform/ui/wnd.h"
#include "skin/list_scroll_metrics.h"
#include "skin/scrollable_list.h"

#include <QPixmap>

// A bitmap-drawn scroll bar standing beside (vertical) or below (horizontal) a list. It keeps
// no position of its own: it reads the list's position and limit, and turns clicks and drags
// into the list's scrolling. Arrows repeat while held: after 250 ms, then every 50 ms.
class CListScrollBar : public CWnd {
public:
    static constexpr int kBarId = 0xFFFF;
    static constexpr UINT_PTR kRepeatDelayTimer = 1;
    static constexpr UINT_PTR kRepeatTimer = 2;
    static constexpr int kRepeatDelayMs = 250;
    static constexpr int kRepeatMs = 50;

    CListScrollBar(QWidget* parent, ScrollAxis axis, IScrollableList* list);

    // Places the bar beside a list with this rectangle in the parent's client coordinates.
    void PlaceBeside(const QRect& listRect);
    // Reads the list's position again and redraws.
    void Update();

    ScrollAxis Axis() const { return m_axis; }
    bool HasThumb() const;
    // The parts of the bar, in its own coordinates; painting and clicks both use them.
    QRect FirstArrowRect() const;
    QRect SecondArrowRect() const;
    QRect CornerRect() const; // empty for the horizontal bar
    QRect TrackRect() const;
    QRect ThumbRect() const; // empty when there is no thumb

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ListScrollMetrics Metrics() const;
    int Along(QPoint point) const;
    int Length() const;
    QRect Span(int start, int length) const; // a stretch of the bar along its axis
    void ScrollLine(int direction);
    void DragThumbTo(int along);
    void StopRepeating();

    ScrollAxis m_axis;
    IScrollableList* m_list;
    int m_thumbStart = 0;
    bool m_firstHeld = false;
    bool m_secondHeld = false;
    bool m_thumbGrabbed = false;
    QPixmap m_firstArrow, m_secondArrow, m_track, m_corner, m_thumb;
};
