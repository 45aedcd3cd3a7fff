/*
 * Paints a static control's text itself, with the widget's font and window-text colour. Its static
 * styles become Qt flags for alignment, single line, mnemonics, eliding and word wrap.
 */
#include "skin/transparent_static.h"

#include "platform/ui/styles.h"

#include <QPainter>

CTransparentStatic::CTransparentStatic(QWidget* parent) : CWnd(parent) {}

void CTransparentStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const unsigned style = GetStyle();
    const unsigned type = style & SS_TYPEMASK;
    int flags = type == SS_CENTER  ? Qt::AlignHCenter
                : type == SS_RIGHT ? Qt::AlignRight
                                   : Qt::AlignLeft;
    const bool singleLine = style & SS_CENTERIMAGE;
    flags |= singleLine ? (Qt::AlignVCenter | Qt::TextSingleLine) : Qt::AlignTop;
    if (!(style & SS_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    QString text = GetWindowText();
    const unsigned ellipsis = style & SS_ELLIPSISMASK;
    // With an ellipsis style the text is elided to the widget width: in the middle for the path
    // ellipsis, at the end otherwise. Word wrap is added only when no ellipsis is set, the type
    // allows wrapping and the text is not vertically centred on one line.
    if (ellipsis) {
        const auto mode = ellipsis == SS_PATHELLIPSIS ? Qt::ElideMiddle : Qt::ElideRight;
        text = painter.fontMetrics().elidedText(text, mode, width());
    } else if (type != SS_LEFTNOWORDWRAP && !singleLine) {
        flags |= Qt::TextWordWrap;
    }
    painter.drawText(rect(), flags, text);
}
