/*
 * Draws a label from its own copy of the text. The copy is taken at subclass time and replaced on
 * each WM_SETTEXT, capped at kBufferSize - 1 characters, with the line count kept alongside.
 * paintEvent splits the copy on line feeds and places each line by the style's SS_ alignment, with
 * one pixel between lines.
 */
#include "skin/skin_label.h"

#include "platform/ui/styles.h"
#include "skin/skin_font.h"

#include <QPainter>

CSkinLabel::CSkinLabel(QWidget* parent) : CWnd(parent) {}

void CSkinLabel::PreSubclassWindow() {
    // Only the text is taken here; m_lineCount stays 1 until the first WM_SETTEXT.
    m_buffer = GetWindowText().left(256);
}

LRESULT CSkinLabel::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SETTEXT)
        return CWnd::DefWindowProc(message, wParam, lParam);
    m_buffer = reinterpret_cast<const QString*>(lParam)->left(kBufferSize - 1);
    // Counts lines as line feeds plus one, so an empty text is one line.
    m_lineCount = static_cast<int>(m_buffer.count('\n')) + 1;
    const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    // The parent repaints its background under the old text.
    if (QWidget* parent = parentWidget())
        parent->update(geometry().adjusted(-3, -3, 3, 3));
    return result;
}

void CSkinLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(SkinFont(12, true));
    painter.setClipRect(rect().adjusted(1, 1, 0, 0));
    const QFontMetrics metrics = painter.fontMetrics();
    const unsigned type = GetStyle() & SS_TYPEMASK;
    int y = 0;
    for (const QString& line : m_buffer.split('\n')) {
        const int textWidth = metrics.horizontalAdvance(line);
        // Centred text uses (width - textWidth) / 2. Right-aligned text keeps a 2 px margin, like
        // the left margin.
        const int x = type == SS_CENTER  ? (width() - textWidth) / 2
                      : type == SS_RIGHT ? width() - textWidth - 2
                                         : 2;
        const QPoint baseline(x, y + metrics.ascent());
        if (!isEnabled()) {
            painter.setPen(Qt::black);
            painter.drawText(baseline + QPoint(1, 1), line);
        }
        painter.setPen(Qt::black);
        painter.drawText(baseline, line);
        y += metrics.height() + 1;
    }
}
