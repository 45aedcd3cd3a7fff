/*
 * Shows and drives a two-thumb slider window built around a RangeSelection. A left click picks a
 * thumb or the bar, captures the mouse and records the grab offset. Mouse moves then pass the
 * part's new centre to the matching drag method, and arrow keys reach StepByKey through
 * WM_KEYDOWN. Every change the selection reports goes straight to the parent. EndDrag adds one
 * final message flagged as the drag's end. Painting and hit testing share the same rectangles, all
 * derived from PixelOf over TrackWidth.
 */
#include "skin/range_slider.h"

#include "platform/ui/resources.h"
#include "platform/ui/virtual_keys.h"
#include "skin/focus_mark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kTrackBitmap = 198, kLeftThumbBitmap = 199, kRightThumbBitmap = 200,
              kSelectionBitmap = 201;
constexpr int kThumb = RangeSelection::kThumbWidth;

// The centre of a rectangle as integer halves of its edges.
QPoint Centre(const QRect& rect) {
    // Example: left 10 and width 13 give (10 + 23) / 2 = 16.
    return {(rect.left() + rect.left() + rect.width()) / 2,
            (rect.top() + rect.top() + rect.height()) / 2};
}
} // namespace

CRangeSlider::CRangeSlider(QWidget* parent) : CWnd(parent) {
    m_track = LoadBitmap(kTrackBitmap);
    m_leftThumb = LoadBitmap(kLeftThumbBitmap);
    m_rightThumb = LoadBitmap(kRightThumbBitmap);
    m_selection = LoadBitmap(kSelectionBitmap);
    // Changes reported during a drag or a key press go out with the drag-ended flag clear.
    m_range.SetListener([this](RangeSelection::Part part) { Notify(part, false); });
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole client area with the background copy first, so Qt need not clear
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CRangeSlider::Notify(int part, bool dragEnded) {
    if (CWnd* parent = GetParentWnd())
        parent->SendMessage(RegisterWindowMessage(kRangeChangedMessage), static_cast<WPARAM>(part),
                            dragEnded ? 1 : 0);
}

void CRangeSlider::SetBounds(double a, double b) {
    m_range.SetBounds(a, b);
    update();
}

void CRangeSlider::SetSelection(double left, double right) {
    m_range.SetSelection(left, right);
    update();
}

void CRangeSlider::GetSelection(double& left, double& right) const {
    left = m_range.Left();
    right = m_range.Right();
}

int CRangeSlider::TrackWidth() const {
    // Example: a 226-pixel control leaves a 200-pixel track, since each thumb takes 13 pixels.
    return std::max(0, width() - 2 * kThumb);
}

QRect CRangeSlider::LeftThumbRect() const {
    return QRect(m_range.PixelOf(m_range.Left(), TrackWidth()), 0, kThumb, height());
}

QRect CRangeSlider::RightThumbRect() const {
    // The extra thumb width means the right thumb can at most touch the left one, because right is
    // never below left.
    return QRect(m_range.PixelOf(m_range.Right(), TrackWidth()) + kThumb, 0, kThumb, height());
}

QRect CRangeSlider::BarRect() const {
    // The bar keeps one pixel clear of each thumb. The width clamp turns touching thumbs into an
    // empty rectangle instead of a negative one.
    const int left = LeftThumbRect().left() + kThumb + 1;
    const int right = RightThumbRect().left() - 1;
    return QRect(left, 0, std::max(0, right - left), height());
}

// The bar overlaps each thumb by one pixel.
QRect CRangeSlider::SelectionRect() const {
    const int left = LeftThumbRect().left();
    const int right = RightThumbRect().left() - kThumb;
    // Example: thumbs at 50 and 113 give right 100, so the drawn bar starts at 62 and is 52 wide,
    // ending at 113.
    return QRect(left + kThumb - 1, 5, right - left + 2, 7);
}

// The parent's own background under the control, as the parent paints it; taken again after
// the control moves or changes size.
void CRangeSlider::TakeBackgroundCopy() {
    m_background = QPixmap(size());
    // Anything the parent's render leaves unpainted stays transparent.
    m_background.fill(Qt::transparent);
    if (QWidget* parent = parentWidget())
        parent->render(&m_background, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
}

void CRangeSlider::moveEvent(QMoveEvent* event) {
    // A null copy is what paintEvent checks for to take a fresh one.
    m_background = QPixmap();
    CWnd::moveEvent(event);
}

void CRangeSlider::resizeEvent(QResizeEvent* event) {
    m_background = QPixmap();
    CWnd::resizeEvent(event);
}

void CRangeSlider::paintEvent(QPaintEvent*) {
    // A missing copy, or one of the wrong size, is taken again before drawing.
    if (m_background.isNull() || m_background.size() != size())
        TakeBackgroundCopy();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    painter.drawPixmap(QRect(0, 3, width(), 11), m_track);
    const QRect left = LeftThumbRect();
    const QRect right = RightThumbRect();
    painter.drawPixmap(left.topLeft(), m_leftThumb);
    painter.drawPixmap(right.topLeft(), m_rightThumb);
    const QRect selection = SelectionRect();
    if (selection.width() > 0)
        painter.drawPixmap(selection, m_selection);
    DrawFocusMarkIfFocused(painter, this);
}

void CRangeSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Focus and a repaint come first, even for a click that misses every part, so the focus mark
    // shows.
    SetFocus();
    update();
    // A press during a drag does not start a second one.
    if (m_tracked != None)
        return;
    const QPoint point = event->position().toPoint();
    // The parts are tried in this order and the first hit wins. The grab offset keeps the grabbed
    // part from jumping so that its centre sits under the pointer.
    const std::pair<TrackedPart, QRect> parts[] = {
        {LeftThumb, LeftThumbRect()}, {RightThumb, RightThumbRect()}, {Bar, BarRect()}};
    for (const auto& [part, rect] : parts) {
        if (rect.contains(point)) {
            m_tracked = part;
            m_grabOffset = point - Centre(rect);
            SetCapture();
            return;
        }
    }
}

void CRangeSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracked == None)
        return;
    // Taking the grab offset away turns the pointer's x back into the part's centre, which the
    // drag methods expect.
    const int centre = event->position().toPoint().x() - m_grabOffset.x();
    switch (m_tracked) {
    case LeftThumb:
        m_range.DragLeftThumb(centre, TrackWidth());
        break;
    case RightThumb:
        m_range.DragRightThumb(centre, TrackWidth());
        break;
    case Bar:
        m_range.DragBar(centre, TrackWidth());
        break;
    case None:
        break;
    }
    update();
}

void CRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_tracked != None) {
        // EndDrag clears m_tracked first, so the WM_CAPTURECHANGED branch, which acts only while a
        // part is tracked, cannot end the same drag again.
        EndDrag();
        ReleaseCapture();
    }
}

// The drag's final notification, whether the button came up or the mouse was taken away.
void CRangeSlider::EndDrag() {
    // The part is read before it is cleared, so the final message names what was dragged.
    const TrackedPart part = m_tracked;
    m_tracked = None;
    Notify(part, true);
    update();
}

void CRangeSlider::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyFromQt(event->key());
    if (key == VK_LEFT || key == VK_RIGHT) {
        // Arrow keys are sent as WM_KEYDOWN, so Qt key presses and sent messages both take the one
        // path in DefWindowProc.
        SendMessage(WM_KEYDOWN, key, KeyFlagsFromQt(event->modifiers()));
        return;
    }
    CWnd::keyPressEvent(event);
}

LRESULT CRangeSlider::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Tells a dialog to leave the arrow keys to the slider instead of moving focus with them.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT) {
            // A repaint follows only when StepByKey took the key. The message counts as handled
            // either way.
            if (m_range.StepByKey(wParam == VK_RIGHT, lParam & kKeyShiftHeld,
                                  lParam & kKeyControlHeld, TrackWidth()))
                update();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus mark must appear or vanish.
        update();
        return 0;
    case WM_CAPTURECHANGED:
        // When the mouse is taken away mid-drag, the parent still gets the drag-ended message.
        if (m_tracked != None)
            EndDrag();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
