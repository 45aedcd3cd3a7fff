/*
 * A scroll bar drawn from skin bitmaps that stores no scroll position of its own: each Update asks
 * the list for its position and limit and caches only the thumb's start. ListScrollMetrics is
 * rebuilt from the bar's current length on every use, so the geometry set by PlaceBeside drives
 * both painting and hit tests. Presses set a held or grabbed flag and take the mouse capture. The
 * timers repeat arrow scrolling, moves drag the thumb, and the release does the final line or page
 * scroll before StopRepeating clears all state.
 */
#include "skin/list_scroll_bar.h"

#include "skin/skin_table.h"

#include <QMouseEvent>
#include <QPainter>

CListScrollBar::CListScrollBar(QWidget* parent, ScrollAxis axis, IScrollableList* list)
    : CWnd(parent, kBarId), m_axis(axis), m_list(list) {
    const SkinTable& skin = Skin();
    const bool vertical = axis == ScrollAxis::Vertical;
    // The horizontal bar gets a null corner pixmap, which paintEvent's draw helper skips.
    m_firstArrow = vertical ? skin.vertUpArrow : skin.horzLeftArrow;
    m_secondArrow = vertical ? skin.vertDownArrow : skin.horzRightArrow;
    m_track = vertical ? skin.vertSpan : skin.horzSpan;
    m_corner = vertical ? skin.vertBottom : QPixmap();
    m_thumb = vertical ? skin.vertThumb : skin.horzThumb;
    // The bar is declared opaque because paintEvent fills its whole rectangle before drawing the
    // parts.
    setAttribute(Qt::WA_OpaquePaintEvent);
    show();
}

// The list's parent holds both; nothing is added for captions or frames, the rectangle is
// already in the parent's client coordinates.
void CListScrollBar::PlaceBeside(const QRect& listRect) {
    const int arrow = ListScrollMetrics::kArrow;
    // The vertical bar is one arrow (16 px) wide and 16 px taller than the list, which makes room
    // for the corner square below the down arrow. The horizontal bar is 16 px high and one pixel
    // wider than the list.
    if (m_axis == ScrollAxis::Vertical)
        setGeometry(listRect.x() + listRect.width(), listRect.y(), arrow,
                    listRect.height() + arrow);
    else
        setGeometry(listRect.x(), listRect.y() + listRect.height(), listRect.width() + 1, arrow);
    // The length has changed, so the thumb's start is worked out again from the new metrics.
    Update();
}

ListScrollMetrics CListScrollBar::Metrics() const {
    return ListScrollMetrics(m_axis, Length());
}

int CListScrollBar::Length() const {
    return m_axis == ScrollAxis::Vertical ? height() : width();
}

int CListScrollBar::Along(QPoint point) const {
    return m_axis == ScrollAxis::Vertical ? point.y() : point.x();
}

QRect CListScrollBar::Span(int start, int length) const {
    // A zero or negative length gives an empty rectangle, so paintEvent draws nothing for that
    // part.
    if (length <= 0)
        return {};
    return m_axis == ScrollAxis::Vertical ? QRect(0, start, width(), length)
                                          : QRect(start, 0, length, height());
}

bool CListScrollBar::HasThumb() const {
    // With no list there is never a thumb, so ThumbRect is empty and drags and page clicks do
    // nothing.
    return m_list && Metrics().HasThumb(m_list->GetScrollLimit(m_axis));
}

void CListScrollBar::Update() {
    if (m_list) {
        const int limit = m_list->GetScrollLimit(m_axis);
        // For a vertical bar 200 px long with limit 10 and position 5: the track is 79 px, 5 × 79
        // / 10 = 39.5 truncates to 39, and 39 + 15 puts the thumb at 54.
        m_thumbStart = Metrics().ThumbStart(m_list->GetScrollPos(m_axis), limit);
    }
    update();
}

QRect CListScrollBar::FirstArrowRect() const {
    return Span(0, ListScrollMetrics::kArrow);
}

QRect CListScrollBar::SecondArrowRect() const {
    return Span(Metrics().SecondArrowStart(), ListScrollMetrics::kArrow);
}

QRect CListScrollBar::CornerRect() const {
    if (m_axis != ScrollAxis::Vertical)
        return {};
    return Span(Length() - ListScrollMetrics::kCorner, ListScrollMetrics::kCorner);
}

QRect CListScrollBar::TrackRect() const {
    const int start = ListScrollMetrics::kArrow;
    // For a 200 px vertical bar this runs from 16 up to the down arrow at 168.
    return Span(start, Metrics().SecondArrowStart() - start);
}

// The vertical thumb stands one pixel in from the bar's left edge.
QRect CListScrollBar::ThumbRect() const {
    if (!HasThumb())
        return {};
    const int thumb = ListScrollMetrics::kThumb;
    return m_axis == ScrollAxis::Vertical ? QRect(1, m_thumbStart, width(), thumb)
                                          : QRect(m_thumbStart, 0, thumb, height());
}

// Qt paints into the window's back buffer, which stands for the off-screen picture.
void CListScrollBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is filled first so that gaps between bitmaps, and parts left undrawn, show
    // the skin's scroll colour.
    painter.fillRect(rect(), Skin().scrollBack);
    const auto draw = [&painter](const QRect& rect, const QPixmap& pixmap) {
        if (!rect.isEmpty() && !pixmap.isNull())
            painter.drawPixmap(rect, pixmap);
    };
    draw(FirstArrowRect(), m_firstArrow);
    draw(TrackRect(), m_track);
    draw(SecondArrowRect(), m_secondArrow);
    draw(CornerRect(), m_corner);
    // The thumb bitmap is shorter than the 75 px the arithmetic counts; it is stretched.
    draw(ThumbRect(), m_thumb);
}

void CListScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The capture makes the release arrive here even when the pointer has left the bar. A press on
    // the bare track sets no flag; the page scroll waits for the release.
    SetCapture();
    const QPoint point = event->position().toPoint();
    if (FirstArrowRect().contains(point)) {
        m_firstHeld = true;
        // A quick click does not scroll here. It scrolls once on release, and only a hold past 250
        // ms starts the repeats.
        SetTimer(kRepeatDelayTimer, kRepeatDelayMs);
    } else if (SecondArrowRect().contains(point)) {
        m_secondHeld = true;
        SetTimer(kRepeatDelayTimer, kRepeatDelayMs);
    } else if (ThumbRect().contains(point)) {
        m_thumbGrabbed = true;
    }
}

void CListScrollBar::OnTimer(UINT_PTR id) {
    if (id == kRepeatDelayTimer) {
        // The one-shot delay gives way to the 50 ms repeat, and control falls through to scroll
        // once now.
        KillTimer(kRepeatDelayTimer);
        SetTimer(kRepeatTimer, kRepeatMs);
    } else if (id != kRepeatTimer) {
        return;
    }
    if (m_firstHeld)
        ScrollLine(-1);
    else if (m_secondHeld)
        ScrollLine(+1);
}

void CListScrollBar::ScrollLine(int direction) {
    if (!m_list)
        return;
    m_list->ScrollLine(m_axis, direction);
    Update();
}

void CListScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_thumbGrabbed)
        DragThumbTo(Along(event->position().toPoint()));
}

// The thumb's centre follows the pointer; the list scrolls by whole rows (vertical) or pixels.
void CListScrollBar::DragThumbTo(int along) {
    if (!m_list || !HasThumb())
        return;
    const ListScrollMetrics metrics = Metrics();
    const int limit = m_list->GetScrollLimit(m_axis);
    // The pointer marks the thumb's centre, so half its 75 px is taken off. On a 200 px vertical
    // bar, with the pointer at 100, the start is 63, inside 16..93. PositionAt gives (63 − 15) ×
    // 10 / 79, which truncates to 6 when the limit is 10.
    const int start = metrics.ClampThumbStart(along - ListScrollMetrics::kThumb / 2);
    const int difference = metrics.PositionAt(start, limit) - m_list->GetScrollPos(m_axis);
    if (difference != 0) {
        if (m_axis == ScrollAxis::Vertical)
            m_list->ScrollBy(0, difference * m_list->GetRowHeight());
        else
            m_list->ScrollBy(difference, 0);
    }
    Update();
}

void CListScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The flags are copied first because StopRepeating clears them before they are tested below.
    const bool first = m_firstHeld, second = m_secondHeld, grabbed = m_thumbGrabbed;
    Update();
    StopRepeating();
    ReleaseCapture();
    // A release over the arrow that was pressed scrolls one more line, on top of any repeats
    // already done.
    if (first && FirstArrowRect().contains(point)) {
        ScrollLine(-1);
    } else if (second && SecondArrowRect().contains(point)) {
        ScrollLine(+1);
    } else if (!first && !second && !grabbed && m_list && HasThumb()) {
        const QRect thumb = ThumbRect();
        const int along = Along(point);
        const int thumbStart = Along(thumb.topLeft());
        const int thumbEnd = thumbStart + ListScrollMetrics::kThumb;
        if (along < thumbStart || along >= thumbEnd) {
            m_list->ScrollPage(m_axis, along < thumbStart ? -1 : +1);
            Update();
        }
    }
}

void CListScrollBar::StopRepeating() {
    KillTimer(kRepeatDelayTimer);
    KillTimer(kRepeatTimer);
    m_firstHeld = m_secondHeld = m_thumbGrabbed = false;
}

LRESULT CListScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CAPTURECHANGED)
        StopRepeating();
    return CWnd::DefWindowProc(message, wParam, lParam);
}
