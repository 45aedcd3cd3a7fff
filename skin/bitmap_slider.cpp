/*
 * Draws a track bar from two channel bitmaps and a separate thumb window, and reports to its owner
 * in track-bar style. The thumb picks its frame from hover and press state and forwards its mouse
 * events, mapped into slider coordinates, to ThumbPressed, ThumbDragged and ThumbReleased. The
 * slider itself pages on channel clicks and steps on keys. Each change goes through m_range; then
 * PlaceThumb moves the thumb, UpdateTip refreshes the percent tip, and Scroll sends WM_HSCROLL to
 * the parent. Platform tool tips are swallowed, and the tip is shown by kTipTimer after the
 * pointer moves.
 */
#include "skin/bitmap_slider.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/virtual_keys.h"
#include "skin/focus_mark.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

CBitmapSliderThumb::CBitmapSliderThumb(CBitmapSlider* slider)
    : CWnd(slider, CBitmapSlider::kThumbId), m_slider(slider) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets moves without a button reach mouseMoveEvent, which rearms the slider's
    // tip timer.
    setMouseTracking(true);
}

bool CBitmapSliderThumb::Load(int bitmapId, int frameWidth, int frameHeight) {
    if (!m_strip.Load(bitmapId, frameWidth, frameHeight))
        return false;
    resize(m_strip.FrameWidth(), m_strip.FrameHeight());
    return true;
}

void CBitmapSliderThumb::ShowFrame(int frame) {
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
}

void CBitmapSliderThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_strip.DrawFrame(painter, m_frame);
}

void CBitmapSliderThumb::enterEvent(QEnterEvent* event) {
    // Hot is shown only when the strip has more than one frame; while the button is held, the
    // pressed frame comes back on entering.
    ShowFrame(m_pressed ? Pressed : m_strip.FrameCount() > 1 ? Hot : Normal);
    CWnd::enterEvent(event);
}

void CBitmapSliderThumb::leaveEvent(QEvent* event) {
    ShowFrame(m_pressed && m_strip.FrameCount() > 1 ? Pressed : Normal);
    CWnd::leaveEvent(event);
}

void CBitmapSliderThumb::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // The pressed frame is used only when the strip holds at least three frames.
    ShowFrame(m_strip.FrameCount() >= 3 ? Pressed : Normal);
    m_slider->ThumbPressed(mapToParent(event->position().toPoint()));
}

void CBitmapSliderThumb::mouseMoveEvent(QMouseEvent* event) {
    // ThumbDragged does nothing unless a drag is under way, so a move without a press only rearms
    // the tip.
    m_slider->ThumbDragged(mapToParent(event->position().toPoint()));
    m_slider->PointerMoved();
}

// The slider shows the tip itself, sooner than the tool tips of the platform.
bool CBitmapSliderThumb::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return true;
    return CWnd::event(event);
}

void CBitmapSliderThumb::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const bool over = rect().contains(event->position().toPoint());
    ShowFrame(over && m_strip.FrameCount() > 1 ? Hot : Normal);
    // The click goes to the slider under the thumb's control id before ThumbReleased sends its
    // scroll codes.
    m_slider->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                          reinterpret_cast<LPARAM>(this));
    m_slider->ThumbReleased(mapToParent(event->position().toPoint()));
}

void CBitmapSliderThumb::wheelEvent(QWheelEvent* event) {
    // Accepting the wheel keeps it from passing on to the slider.
    event->accept();
}

CBitmapSlider::CBitmapSlider(QWidget* parent) : CWnd(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    UpdateTip();
}

bool CBitmapSlider::SetChannelBitmaps(int afterThumbBitmap, int beforeThumbBitmap) {
    // A bitwise & makes both bitmaps load even when the first fails; the size follows the
    // before-thumb bitmap whenever that one loaded.
    const bool loaded = m_afterThumb.Load(afterThumbBitmap) & m_beforeThumb.Load(beforeThumbBitmap);
    if (m_beforeThumb.IsLoaded())
        resize(m_beforeThumb.BitmapSize());
    update();
    return loaded;
}

bool CBitmapSlider::SetThumbBitmap(int bitmapId, int frameWidth, int frameHeight) {
    // The thumb is created on the first call and reloaded on later ones; it is placed after
    // loading because ThumbRect uses its size.
    if (!m_thumb)
        m_thumb = new CBitmapSliderThumb(this);
    const bool loaded = m_thumb->Load(bitmapId, frameWidth, frameHeight);
    m_thumb->setCursor(cursor());
    m_thumb->show();
    PlaceThumb();
    UpdateTip();
    return loaded;
}

void CBitmapSlider::SetThumbOffset(int offset) {
    m_thumbOffset = offset;
    PlaceThumb();
}

void CBitmapSlider::SetSliderCursor(const QCursor& cursor) {
    setCursor(cursor);
    if (m_thumb)
        m_thumb->setCursor(cursor);
}

void CBitmapSlider::SetRange(int minimum, int maximum, bool redraw) {
    m_range.SetRange(minimum, maximum);
    PlaceThumb();
    UpdateTip();
    if (redraw)
        update();
}

void CBitmapSlider::SetPos(int position) {
    m_range.SetPos(position);
    PlaceThumb();
    UpdateTip();
    update();
}

QRect CBitmapSlider::ThumbRect() const {
    if (!m_thumb)
        return {};
    const int thumbWidth = m_thumb->width();
    // Only the left edge follows the position; the top is the fixed m_thumbOffset.
    return QRect(m_range.ThumbLeft(width(), thumbWidth), m_thumbOffset, thumbWidth,
                 m_thumb->height());
}

void CBitmapSlider::PlaceThumb() {
    if (m_thumb)
        m_thumb->setGeometry(ThumbRect());
    update();
}

QString CBitmapSlider::TipText() const {
    return QString("%1%").arg(m_range.Percent());
}

void CBitmapSlider::UpdateTip() {
    setToolTip(TipText());
    if (m_thumb)
        m_thumb->setToolTip(TipText());
    // A tip already on screen is rewritten in place, so it follows the position during a drag or a
    // key press.
    if (QToolTip::isVisible() && (underMouse() || (m_thumb && m_thumb->underMouse())))
        QToolTip::showText(QCursor::pos(), TipText(), this);
}

void CBitmapSlider::PointerMoved() {
    // OnTimer kills kTipTimer after one tick, so each arming shows the tip at most once.
    SetTimer(kTipTimer, kTipDelayMs);
}

void CBitmapSlider::OnTimer(UINT_PTR id) {
    if (id != kTipTimer)
        return;
    KillTimer(kTipTimer);
    if (underMouse() || (m_thumb && m_thumb->underMouse()))
        QToolTip::showText(QCursor::pos(), TipText(), this);
}

void CBitmapSlider::leaveEvent(QEvent* event) {
    // Keeps a pending tip from appearing once the pointer has left.
    KillTimer(kTipTimer);
    CWnd::leaveEvent(event);
}

bool CBitmapSlider::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return true;
    return CWnd::event(event);
}

void CBitmapSlider::resizeEvent(QResizeEvent* event) {
    PlaceThumb();
    CWnd::resizeEvent(event);
}

// The channel before the thumb ends at the thumb's right edge; the one after it takes over
// from there with the same columns of its bitmap.
void CBitmapSlider::paintEvent(QPaintEvent*) {
    if (!m_thumb || !m_beforeThumb.IsLoaded() || !m_afterThumb.IsLoaded())
        return;
    QPainter painter(this);
    // QRect::right() is left + width − 1, so a thumb at x 40 that is 12 wide gives a split of 52:
    // columns 0–51 come from the before bitmap, and the rest from the after bitmap at the same
    // columns.
    const int split = ThumbRect().right() + 1;
    m_beforeThumb.DrawPart(painter, {0, 0}, {0, 0}, QSize(split, height()));
    m_afterThumb.DrawPart(painter, {split, 0}, {split, 0}, QSize(width() - split, height()));
    DrawFocusMarkIfFocused(painter, this);
}

void CBitmapSlider::Scroll(int code) {
    // The code goes in the low word and the position in the high word; without a parent nothing is
    // sent.
    if (CWnd* owner = GetParentWnd())
        owner->SendMessage(WM_HSCROLL, MAKEWPARAM(code, GetPos()), reinterpret_cast<LPARAM>(this));
}

// A press on the channel pages towards the pointer.
void CBitmapSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SetFocus();
    const int x = event->position().toPoint().x();
    const QRect thumb = ThumbRect();
    if (x < thumb.left() || x > thumb.right()) {
        const bool back = x < thumb.left();
        // One page per press, with no repeat while the button is held; m_paging lets the release
        // send TB_ENDTRACK.
        SetPos(GetPos() + (back ? -m_range.PageSize() : m_range.PageSize()));
        m_paging = true;
        Scroll(back ? TB_PAGEUP : TB_PAGEDOWN);
    } else {
        ThumbPressed(event->position().toPoint());
    }
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        ThumbDragged(event->position().toPoint());
    UpdateTip();
    PointerMoved();
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragging) {
        ThumbReleased(event->position().toPoint());
    } else if (m_paging) {
        m_paging = false;
        Scroll(TB_ENDTRACK);
    }
    update();
    UpdateTip();
}

void CBitmapSlider::ThumbPressed(QPoint point) {
    m_dragging = true;
    // m_grabX keeps the pointer's offset into the thumb so the thumb does not jump: a press at x
    // 45 on a thumb at 40 gives 5, and dragging to 105 aims the thumb's left edge at 100.
    m_grabX = point.x() - ThumbRect().left();
}

void CBitmapSlider::ThumbDragged(QPoint point) {
    if (!m_dragging || !m_thumb)
        return;
    const int position = m_range.PositionAt(point.x() - m_grabX, width(), m_thumb->width());
    // The thumb moves and the tip changes only when m_range.SetPos returns true, but TB_THUMBTRACK
    // is sent on every move.
    if (m_range.SetPos(position)) {
        PlaceThumb();
        UpdateTip();
    }
    Scroll(TB_THUMBTRACK);
}

void CBitmapSlider::ThumbReleased(QPoint) {
    if (!m_dragging)
        return;
    m_dragging = false;
    Scroll(TB_THUMBPOSITION);
    Scroll(TB_ENDTRACK);
    update();
    UpdateTip();
}

void CBitmapSlider::wheelEvent(QWheelEvent* event) {
    event->accept(); // the wheel never moves the position
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyFromQt(event->key());
    // Left and Up step down and Right and Down step up by the line size, Page Up and Page Down
    // step by the page size, and Home and End jump to the ends; each key sends its code, then
    // TB_ENDTRACK.
    int code = -1, position = GetPos();
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        code = TB_LINEUP, position -= m_range.LineSize();
        break;
    case VK_RIGHT:
    case VK_DOWN:
        code = TB_LINEDOWN, position += m_range.LineSize();
        break;
    case VK_PRIOR:
        code = TB_PAGEUP, position -= m_range.PageSize();
        break;
    case VK_NEXT:
        code = TB_PAGEDOWN, position += m_range.PageSize();
        break;
    case VK_HOME:
        code = TB_TOP, position = GetRangeMin();
        break;
    case VK_END:
        code = TB_BOTTOM, position = GetRangeMax();
        break;
    default:
        CWnd::keyPressEvent(event);
        return;
    }
    SetPos(position);
    Scroll(code);
    Scroll(TB_ENDTRACK);
}

LRESULT CBitmapSlider::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TBM_GETPOS:
        return GetPos();
    case TBM_GETRANGEMIN:
        return GetRangeMin();
    case TBM_GETRANGEMAX:
        return GetRangeMax();
    case TBM_SETPOS:
        SetPos(static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // TBM_SETRANGE packs the minimum in the low and the maximum in the high 16 bits of lParam,
        // so this form carries only values from 0 to 65535; wParam is the redraw flag.
        SetRange(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)), wParam);
        return 0;
    case TBM_SETRANGEMIN:
        SetRange(static_cast<int>(lParam), GetRangeMax(), wParam);
        return 0;
    case TBM_SETRANGEMAX:
        SetRange(GetRangeMin(), static_cast<int>(lParam), wParam);
        return 0;
    case TBM_SETPAGESIZE:
        SetPageSize(static_cast<int>(lParam));
        return 0;
    case TBM_GETPAGESIZE:
        return m_range.PageSize();
    case TBM_SETLINESIZE:
        SetLineSize(static_cast<int>(lParam));
        return 0;
    case TBM_GETLINESIZE:
        return m_range.LineSize();
    // lParam must point to a QRect, which receives the thumb's place in slider coordinates.
    case TBM_GETTHUMBRECT:
        *reinterpret_cast<QRect*>(lParam) = ThumbRect();
        return 0;
    case WM_MOUSEWHEEL:
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture in the middle of a drag ends it as a release, so the owner still gets
        // TB_THUMBPOSITION and TB_ENDTRACK.
        if (m_dragging)
            ThumbReleased({});
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
