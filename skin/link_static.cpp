/*
 * Turns a static control into a hyperlink. A left-button release inside it opens its target with
 * the desktop's default program. Its colour follows the hover and visited states, and its
 * underline follows the Underline setting. Hover begins on the first mouse move and ends when a
 * 100 ms timer finds the cursor outside. PreSubclassWindow must run before painting, because it
 * builds the fonts and sets the underline to OnHover.
 */
#include "skin/link_static.h"

#include "platform/ui/desktop.h"
#include "platform/ui/styles.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

CLinkStatic::CLinkStatic(QWidget* parent) : CWnd(parent) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void CLinkStatic::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    // With no target set, the window's text becomes the target; with no window text, the target is
    // shown as the text.
    if (m_target.isEmpty())
        m_target = GetWindowText();
    if (GetWindowText().isEmpty())
        SetWindowText(m_target);
    m_normalFont = font();
    m_normalFont.setUnderline(false);
    // Fitting measures with the underlined font, so the fitted size holds the text whichever font
    // is current.
    m_underlinedFont = m_normalFont;
    m_underlinedFont.setUnderline(true);
    if (m_fitToText)
        FitToText();
    m_currentFont = m_normalFont;
    m_underline = Underline::OnHover;
    setToolTip(m_target);
}

void CLinkStatic::SetTarget(const QString& target) {
    m_target = target;
    setToolTip(m_target);
    if (m_fitToText)
        FitToText();
}

void CLinkStatic::SetUnderline(Underline underline) {
    m_underline = underline;
    const bool underlined =
        underline == Underline::Always || (underline == Underline::OnHover && m_hover);
    m_currentFont = underlined ? m_underlinedFont : m_normalFont;
    update();
}

QColor CLinkStatic::CurrentColour() const {
    // Hover takes precedence over visited, and visited over the plain link colour.
    return m_hover ? hoverColour : m_visited ? visitedColour : linkColour;
}

void CLinkStatic::FitToText() {
    const QFontMetrics metrics(m_underlinedFont);
    const QSize text(metrics.horizontalAdvance(GetWindowText()), metrics.height());
    QRect r = geometry();
    const unsigned style = GetStyle();
    const unsigned type = style & SS_TYPEMASK;
    QRect fitted(r.topLeft(),
                 QSize(text.width(), (style & SS_CENTERIMAGE) ? r.height() : text.height()));
    // Keeps the text's alignment: centred text stays centred on the old centre, and right-aligned
    // text keeps its right edge. With SS_CENTERIMAGE the old height is kept.
    if (type == SS_CENTER)
        fitted.moveLeft(r.center().x() - text.width() / 2);
    else if (type == SS_RIGHT)
        fitted.moveRight(r.right());
    setGeometry(fitted);
}

void CLinkStatic::mouseMoveEvent(QMouseEvent* event) {
    if (!m_hover) {
        m_hover = true;
        if (m_underline == Underline::OnHover)
            m_currentFont = m_underlinedFont;
        update();
        // The timer is started only when hover begins, so it is not restarted on every move.
        SetTimer(kHoverTimer, 100);
    }
    CWnd::mouseMoveEvent(event);
}

void CLinkStatic::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer)
        return;
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_hover = false;
    KillTimer(kHoverTimer);
    if (m_underline != Underline::Always)
        m_currentFont = m_normalFont;
    update();
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Only the hover flag is cleared here. The font and the timer are reset on a later tick
        // that finds the cursor outside.
        m_hover = false;
        OpenTarget();
        return;
    }
    CWnd::mouseReleaseEvent(event);
}

void CLinkStatic::OpenTarget() {
    const int result = Desktop().OpenWithDefaultProgram(m_target);
    // A result above 32 counts as opened, and only then is the link marked visited.
    if (result > 32) {
        m_visited = true;
        update();
        return;
    }
    Desktop().Beep();
    Desktop().SystemMessageBox(window(), QString(),
                               tr("Unable to open hyperlink:") + "\n\n" + ErrorReason(result),
                               SystemMessageIcon::Warning);
}

void CLinkStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_currentFont);
    painter.setPen(CurrentColour());
    const unsigned type = GetStyle() & SS_TYPEMASK;
    const int align = type == SS_CENTER  ? Qt::AlignHCenter
                      : type == SS_RIGHT ? Qt::AlignRight
                                         : Qt::AlignLeft;
    painter.drawText(rect(), align | Qt::AlignVCenter | Qt::TextSingleLine, GetWindowText());
}

// Turns the open call's error codes into the messages shown in the warning boxes. An unknown code
// is shown with its number.
QString CLinkStatic::ErrorReason(int code) {
    switch (code) {
    case 0:
        return tr("The operating system is out\nof memory or resources.");
    case 2:
        return tr("The specified file was not found.");
    case 3:
        return tr("The specified path was not found.");
    case 5:
        return tr("The operating system denied\naccess to the specified file.");
    case 8:
        return tr("There was not enough memory to complete the operation.");
    case 11:
        return tr("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26:
        return tr("A sharing violation occurred. ");
    case 27:
        return tr("The filename association is\nincomplete or invalid.");
    case 28:
        return tr("The DDE transaction could not\nbe completed because the request timed out.");
    case 29:
        return tr("The DDE transaction failed.");
    case 30:
        return tr("The DDE transaction could not\nbe completed because other DDE transactions\n"
                  "were being processed.");
    case 31:
        return tr("There is no application associated\nwith the given filename extension.");
    case 32:
        return tr("The specified dynamic-link library was not found.");
    default:
        return tr("Unknown Error (%1) occurred.").arg(code);
    }
}
