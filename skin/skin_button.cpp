/*
 * Implements the skinned button. Qt input events and window messages set a few flags: mouse down,
 * pointer inside, hot and checked. paintEvent then draws from those flags in four layers (face,
 * border, image, caption), each later layer drawn inside the area the earlier one leaves. A press
 * by mouse or Space only marks the button pressed; the click fires on release through OnClicked,
 * which toggles a check box and sends BN_CLICKED to the parent. PreSubclassWindow reads the button
 * type from the window style once and then makes the style owner-drawn, so later type changes
 * arrive only through BM_SETSTYLE.
 */
#include "skin/skin_button.h"

#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "platform/ui/system_colors.h"
#include "skin/focus_mark.h"
#include "skin/skin_font.h"
#include "skin/sunken_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// Returns the style's disabled-icon rendering of the pixmap, built from the widget's own style
// options; DrawImage uses it for the image of a disabled button.
QPixmap Greyed(const QPixmap& pixmap, const QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    return widget->style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
}

} // namespace

// All six colour slots start as the system button face and button text. Mouse tracking is on so
// moves arrive with no button held, which the hot state needs.
CSkinButton::CSkinButton(QWidget* parent) : CWnd(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    SetDefaultColors(false);
}

// Check box and auto check box both give check-box mode, and a default push button sets m_default;
// any other type is a plain push button. The type bits are then replaced by owner-drawn, so the
// style no longer shows the original type afterwards.
void CSkinButton::PreSubclassWindow() {
    const unsigned type = GetStyle() & BS_TYPEMASK;
    m_checkBoxMode = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
    m_default = type == BS_DEFPUSHBUTTON;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

// A zero normal-icon id leaves the second pixmap null, and DrawImage then shows the first icon in
// every state.
int CSkinButton::SetIcons(int hotIcon, int normalIcon) {
    return SetIcons(LoadIcon(hotIcon), normalIcon ? LoadIcon(normalIcon) : QPixmap());
}

// The result depends only on the first image: a null hot icon returns BTNST_INVALIDRESOURCE,
// though both pixmaps are stored and shown anyway.
int CSkinButton::SetIcons(const QPixmap& hotIcon, const QPixmap& normalIcon) {
    m_image1 = hotIcon;
    m_image2 = normalIcon;
    update();
    return m_image1.isNull() ? BTNST_INVALIDRESOURCE : BTNST_OK;
}

int CSkinButton::SetBitmaps(int bitmap1, QColor transparent1, int bitmap2, QColor transparent2) {
    // Every pixel exactly matching the transparent colour is masked out so the face beneath shows
    // there; an id of zero or a bitmap that fails to load gives a null pixmap with no mask.
    auto masked = [](int id, QColor transparent) {
        QPixmap pixmap = id ? LoadBitmap(id) : QPixmap();
        if (!pixmap.isNull())
            pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
        return pixmap;
    };
    m_image1 = masked(bitmap1, transparent1);
    m_image2 = masked(bitmap2, transparent2);
    update();
    return m_image1.isNull() ? BTNST_INVALIDRESOURCE : BTNST_OK;
}

// Clearing the cached copy makes DrawFace take a fresh one of the parent on the next paint;
// nothing here turns transparency off again.
void CSkinButton::SetTransparent(bool redraw) {
    m_transparent = true;
    m_parentCopy = QPixmap();
    if (redraw)
        update();
}

void CSkinButton::SetFlat(bool flat, bool redraw) {
    m_flat = flat;
    if (redraw)
        update();
}

void CSkinButton::SetDrawBorder(bool on, bool redraw) {
    m_drawBorder = on;
    if (redraw)
        update();
}

// Only the four Align values 0 to 3 are accepted; anything else keeps the current alignment and
// returns BTNST_INVALIDALIGN.
int CSkinButton::SetAlign(int align, bool redraw) {
    if (align < ST_ALIGN_HORIZ || align > ST_ALIGN_OVERLAP)
        return BTNST_INVALIDALIGN;
    m_align = align;
    if (redraw)
        update();
    return BTNST_OK;
}

// index follows ColorIndex; an index outside 0 to 5 changes nothing and returns
// BTNST_INVALIDINDEX.
int CSkinButton::SetColor(int index, QColor colour, bool redraw) {
    if (index < 0 || index >= static_cast<int>(m_colors.size()))
        return BTNST_INVALIDINDEX;
    m_colors[index] = colour;
    if (redraw)
        update();
    return BTNST_OK;
}

// Even slots (backgrounds) get the face colour and odd slots (foregrounds) the text colour, so
// hot, normal and focused look alike until SetColor changes them. This also wipes any colours set
// earlier.
void CSkinButton::SetDefaultColors(bool redraw) {
    const QColor face = GetSysColor(SysColor::ButtonFace);
    const QColor text = GetSysColor(SysColor::ButtonText);
    m_colors = {face, text, face, text, face, text};
    if (redraw)
        update();
}

// A push button ignores this yet still gets BTNST_OK.
int CSkinButton::SetCheck(bool checked, bool redraw) {
    if (m_checkBoxMode) {
        m_checked = checked;
        if (redraw)
            update();
    }
    return BTNST_OK;
}

// With activate false the tooltip is removed, not kept for later.
void CSkinButton::SetTooltipText(const QString& text, bool activate) {
    setToolTip(activate ? text : QString());
}

void CSkinButton::SetBtnCursor(const QCursor& cursor) {
    setCursor(cursor);
}

// BM_SETCHECK counts the indeterminate state as checked, so BM_GETCHECK then answers BST_CHECKED.
// BM_SETSTYLE changes only the default flag; check-box mode stays as PreSubclassWindow set it.
// BM_CLICK goes through OnClicked, so it toggles and notifies like a real click, but only while
// enabled.
LRESULT CSkinButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK:
        return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE);
        return 0;
    case BM_SETSTYLE:
        m_default = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
        if (lParam)
            update();
        return 0;
    case WM_GETDLGCODE:
        return m_default ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    // This also runs for a palette change (see changeEvent), and it resets colours set with
    // SetColor to the system ones.
    case WM_SYSCOLORCHANGE:
        SetDefaultColors(false);
        m_parentCopy = QPixmap();
        update();
        return 0;
    case WM_CANCELMODE:
        SetHot(false);
        return 0;
    case BM_CLICK:
        if (isEnabled())
            OnClicked();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Repaints only on a real change, since every mouse move calls this.
void CSkinButton::SetHot(bool hot) {
    if (m_hot == hot)
        return;
    m_hot = hot;
    update();
}

// Focus, then toggle, then notification: a parent reading BM_GETCHECK while handling BN_CLICKED
// already sees the new state.
void CSkinButton::OnClicked() {
    SetFocus();
    if (m_checkBoxMode) {
        m_checked = !m_checked;
        update();
    }
    NotifyParent(BN_CLICKED);
}

// Only marks the press; the click waits for a release over the button. Other mouse buttons are
// ignored.
void CSkinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseDown = true;
    m_pointerInside = true;
    SetFocus();
    update();
}

// A fast second click arrives as a double click; it is a press like any other.
void CSkinButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// While held, the pressed look follows the pointer, so dragging out shows the button raised and a
// release there gives no click. Hot tracking needs an active window unless m_trackAnyWindow is
// set.
void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (m_mouseDown && inside != m_pointerInside) {
        m_pointerInside = inside;
        update();
    }
    const bool tracking = m_trackAnyWindow || window()->isActiveWindow();
    SetHot(inside && tracking);
}

// A release outside the rectangle ends the press without a click; a release with no pending press
// is ignored.
void CSkinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_mouseDown)
        return;
    m_mouseDown = false;
    const bool clicked = rect().contains(event->position().toPoint());
    update();
    if (clicked)
        OnClicked();
}

// Space acts as a mouse press inside the button; auto-repeats are dropped so holding the key does
// not restart the press.
void CSkinButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_mouseDown = m_pointerInside = true;
        update();
        return;
    }
    CWnd::keyPressEvent(event);
}

// The click comes on the Space release, and only while a press is still pending, so a press
// cancelled by disabling gives no click.
void CSkinButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_mouseDown) {
        m_mouseDown = false;
        update();
        OnClicked();
        return;
    }
    CWnd::keyReleaseEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event) {
    SetHot(false);
    CWnd::leaveEvent(event);
}

void CSkinButton::focusOutEvent(QFocusEvent* event) {
    SetHot(false);
    CWnd::focusOutEvent(event);
}

// Disabling drops hot and pressed state and passes focus on. A palette change is routed through
// WM_SYSCOLORCHANGE so the colours and the parent copy are rebuilt in one place.
void CSkinButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            SetHot(false);
            m_mouseDown = false;
            if (hasFocus())
                focusNextChild();
        }
        break;
    case QEvent::ActivationChange:
        if (!window()->isActiveWindow())
            SetHot(false);
        break;
    case QEvent::ApplicationPaletteChange:
        SendMessage(WM_SYSCOLORCHANGE);
        break;
    default:
        break;
    }
    CWnd::changeEvent(event);
}

// Renders only the part of the parent under the button, background only, into a pixmap of the
// button's size; anything the parent leaves unpainted stays transparent. The copy is kept until
// SetTransparent or a colour change clears it, so later changes to the parent do not show through.
void CSkinButton::TakeParentCopy() {
    m_parentCopy = QPixmap(size());
    m_parentCopy.fill(Qt::transparent);
    if (QWidget* parent = parentWidget())
        parent->render(&m_parentCopy, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
}

// A checked check box draws as pressed. DrawFace may shrink rect by one pixel for its black
// outline and DrawBorder draws inside what is left; DrawImage returns the area left for the
// caption.
void CSkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = IsPressed() || (m_checkBoxMode && m_checked);
    const bool focused = hasFocus();
    QRect rect = this->rect();
    DrawFace(painter, rect, pressed, focused);
    DrawBorder(painter, rect, pressed);
    const QRect textArea = DrawImage(painter, pressed, m_hot || pressed);
    DrawCaption(painter, textArea, pressed);
    DrawFocusMarkIfFocused(painter, this);
    // Raised buttons also get a dotted rectangle 3 pixels inside the edge while focused.
    if (!m_flat && focused) {
        QPen pen(GetSysColor(SysColor::ButtonText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(this->rect().adjusted(3, 3, -4, -4));
    }
}

// When transparent, the parent copy replaces the face, and border, image and caption still draw on
// top. A raised button that is focused or default gets a one-pixel black outline, and rect shrinks
// by one pixel per side for the caller. Colour choice: hot or pressed uses the IN slot, else
// focused uses FOCUS, else OUT.
void CSkinButton::DrawFace(QPainter& painter, QRect& rect, bool pressed, bool focused) {
    if (m_transparent) {
        if (m_parentCopy.isNull())
            TakeParentCopy();
        painter.drawPixmap(0, 0, m_parentCopy);
        return;
    }
    if (!m_flat && (focused || m_default)) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
    }
    const QColor face = (m_hot || pressed) ? m_colors[BTNST_COLOR_BK_IN]
                        : focused          ? m_colors[BTNST_COLOR_BK_FOCUS]
                                           : m_colors[BTNST_COLOR_BK_OUT];
    painter.fillRect(rect, face);
}

// A raised button shows two nested frames, or a single shadow rectangle when pressed. A flat
// button shows a border only if m_drawBorder is set and it is pressed or hot, with the frame
// colours swapped between those two.
void CSkinButton::DrawBorder(QPainter& painter, QRect rect, bool pressed) {
    const QColor highlight = GetSysColor(SysColor::Hilight3D);
    const QColor light = GetSysColor(SysColor::Light);
    const QColor shadow = GetSysColor(SysColor::Shadow);
    const QColor darkShadow = GetSysColor(SysColor::DarkShadow);
    if (!m_flat) {
        if (pressed) {
            painter.setPen(shadow);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        } else {
            DrawFrame(painter, rect, highlight, darkShadow);
            DrawFrame(painter, rect.adjusted(1, 1, -1, -1), light, shadow);
        }
    } else if (m_drawBorder) {
        if (pressed)
            DrawFrame(painter, rect, shadow, highlight);
        else if (m_hot)
            DrawFrame(painter, rect, highlight, shadow);
    }
}

// Image 1 shows when hot, pressed or checked, or when image 2 is null. With no caption the image
// is centred. With one, it sits at the margin on the chosen side and the caption area loses that
// part: a 16-pixel icon with ST_ALIGN_HORIZ sits at x = 3 and the text starts at x = 19. Overlap
// puts the image at the margins over the whole text area.
QRect CSkinButton::DrawImage(QPainter& painter, bool pressed, bool checkedOrHot) {
    QRect textArea = rect();
    const bool useFirst = checkedOrHot || (m_checkBoxMode && m_checked);
    const QPixmap& image = useFirst || m_image2.isNull() ? m_image1 : m_image2;
    if (image.isNull())
        return textArea;
    // The device-independent size divides by the pixel ratio, so a high-density pixmap is laid out
    // at its logical size.
    const QSize size = image.deviceIndependentSize().toSize();
    const bool hasText = !GetWindowText().isEmpty();
    QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
    if (hasText) {
        switch (m_align) {
        case ST_ALIGN_HORIZ:
            at.setX(m_margins.x());
            textArea.setLeft(at.x() + size.width());
            break;
        case ST_ALIGN_VERT:
            at.setY(m_margins.y());
            textArea.setTop(at.y() + size.height());
            break;
        case ST_ALIGN_HORIZ_RIGHT:
            at.setX(width() - m_margins.x() - size.width());
            textArea.setRight(at.x() - 1);
            break;
        case ST_ALIGN_OVERLAP:
            at = m_margins;
            break;
        }
    }
    // Only push buttons shift when pressed, by m_pressedOffset (1,1 by default); a check box stays
    // put.
    if (pressed && !m_checkBoxMode)
        at += m_pressedOffset;
    painter.drawPixmap(at, isEnabled() ? image : Greyed(image, this));
    return textArea;
}

// Text is centred and word-wrapped in area. A disabled caption is embossed: a highlight copy one
// pixel down and right, then a shadow copy on top. Enabled text takes the IN, FOCUS or OUT colour
// in the same order as the face.
void CSkinButton::DrawCaption(QPainter& painter, QRect area, bool pressed) {
    const QString text = GetWindowText();
    if (text.isEmpty())
        return;
    if (pressed && !m_checkBoxMode)
        area.translate(m_pressedOffset);
    painter.setFont(SkinFont(12, true));
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (!isEnabled()) {
        painter.setPen(GetSysColor(SysColor::Hilight3D));
        painter.drawText(area.translated(1, 1), flags, text);
        painter.setPen(GetSysColor(SysColor::Shadow));
        painter.drawText(area, flags, text);
        return;
    }
    const QColor colour = (m_hot || pressed) ? m_colors[BTNST_COLOR_FG_IN]
                          : hasFocus()       ? m_colors[BTNST_COLOR_FG_FOCUS]
                                             : m_colors[BTNST_COLOR_FG_OUT];
    painter.setPen(colour);
    painter.drawText(area, flags, text);
}
