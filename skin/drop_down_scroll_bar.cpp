/*
 * Draws and drives the slim scroll bar and leaves all position arithmetic to its
 * DropDownScrollModel. Clicks above or below the thumb move by one page, as do Page Up and Page
 * Down. Dragging the thumb turns pointer movement into a position through the model. Other keys
 * are passed to the parent. Each change of position made here is reported to the parent with
 * WM_DROPDOWN_SCROLLPOS.
 */
#include "skin/drop_down_scroll_bar.h"

#include "platform/ui/virtual_keys.h"
#include "skin/sunken_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CDropDownScrollBar::CDropDownScrollBar(QWidget* parent) : CWnd(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void CDropDownScrollBar::SetColours(QColor light, QColor dark) {
    m_light = light;
    m_dark = dark;
    update();
}

void CDropDownScrollBar::SetRange(int maximum, int page) {
    m_model.SetRange(maximum, page);
    update();
}

void CDropDownScrollBar::SetPosition(int position, bool notify) {
    // The model clamps the position to 0..maximum - page and reports an unchanged result as no
    // change, so repeated or out-of-range moves send no message and cause no repaint.
    if (!m_model.SetPosition(position))
        return;
    if (notify) {
        if (CWnd* parent = GetParentWnd())
            parent->SendMessage(WM_DROPDOWN_SCROLLPOS, static_cast<WPARAM>(GetPosition()), 0);
    }
    update();
}

void CDropDownScrollBar::MoveTo(int position) {
    SetPosition(position, true);
}

QRect CDropDownScrollBar::ThumbRect() const {
    if (!m_model.HasThumb(height()))
        return {};
    const int top = m_model.ThumbTop(height());
    const int length = m_model.ThumbLength(height());
    // The frame runs from ThumbTop + 1 to ThumbTop + ThumbLength + 9, one pixel in from each side.
    // For example, a top of 20 and a length of 30 give rows 21 to 59.
    return QRect(QPoint(1, top + 1), QPoint(width() - 2, top + length + 9));
}

// Tiles line up with the parent's tiling: their origins fall on multiples of the tile's size
// in the parent's coordinates.
void CDropDownScrollBar::DrawTiles(QPainter& painter, const QRect& area) const {
    if (m_tile.isNull())
        return;
    painter.save();
    painter.setClipRect(area);
    const int tw = m_tile.width(), th = m_tile.height();
    // Offsetting by the bar's position modulo the tile size keeps the pattern continuous with the
    // parent's. At x 37 with a 16-pixel tile, the tiling starts 5 pixels left of the bar.
    const QPoint origin(-(x() % tw), -(y() % th));
    painter.drawTiledPixmap(QRect(origin, size() - QSize(origin.x(), origin.y())), m_tile);
    painter.restore();
}

void CDropDownScrollBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawTiles(painter, rect().adjusted(1, 1, -1, -1));
    DrawFrame(painter, rect(), m_dark, m_light);
    const QRect thumb = ThumbRect();
    if (thumb.isEmpty())
        return;
    DrawTiles(painter, thumb.adjusted(1, 1, 0, -1));
    const bool sunken = m_dragging;
    DrawFrame(painter, thumb, sunken ? m_dark : m_light, sunken ? m_light : m_dark);
    const int top = m_model.ThumbTop(height());
    const int gripTop = top + m_model.ThumbLength(height()) / 2 + 3;
    // Draws six grip lines, alternating light and dark, starting 3 pixels below the thumb's
    // middle.
    for (int i = 0; i < 6; ++i) {
        painter.setPen(i % 2 ? m_dark : m_light);
        painter.drawLine(2, gripTop + i, width() - 3, gripTop + i);
    }
}

void CDropDownScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    switch (m_model.HitTest(event->position().toPoint().y(), height())) {
    case DropDownScrollModel::Hit::PageDown:
        MoveTo(GetPosition() + GetPage());
        break;
    case DropDownScrollModel::Hit::PageUp:
        MoveTo(GetPosition() - GetPage());
        break;
    case DropDownScrollModel::Hit::Thumb:
        m_dragging = true;
        // The drag is tracked in screen coordinates, and capturing the mouse keeps the moves and
        // the release coming here after the pointer leaves the bar.
        m_lastScreenY = event->globalPosition().toPoint().y();
        SetCapture();
        update();
        break;
    case DropDownScrollModel::Hit::Nothing:
        break;
    }
}

void CDropDownScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const int screenY = event->globalPosition().toPoint().y();
    if (screenY == m_lastScreenY)
        return;
    // Each move applies only the distance since the previous event, so the position follows the
    // pointer step by step from where it already is.
    const int next = m_model.PositionAfterDrag(GetPosition(), screenY - m_lastScreenY, height());
    m_lastScreenY = screenY;
    MoveTo(next);
}

void CDropDownScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    ReleaseCapture();
    update();
}

void CDropDownScrollBar::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyFromQt(event->key());
    if (key)
        SendMessage(WM_KEYDOWN, key, KeyFlagsFromQt(event->modifiers()));
    else
        CWnd::keyPressEvent(event);
}

LRESULT CDropDownScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_PRIOR)
            MoveTo(GetPosition() - GetPage());
        else if (wParam == VK_NEXT)
            MoveTo(GetPosition() + GetPage());
        else if (CWnd* parent = GetParentWnd())
            parent->PostMessage(WM_KEYDOWN, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // If capture is lost any other way, the drag ends, so the thumb is not left drawn as
        // pressed.
        if (m_dragging) {
            m_dragging = false;
            update();
        }
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
