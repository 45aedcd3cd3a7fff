/*
 * Draws the skin's focus rectangle as a solid white outline with a dotted outline in the skin's
 * focus colour on top of it. Both outlines lie inside the rectangle's last row and column, with
 * antialiasing off so the dots stay crisp.
 */
#include "skin/focus_mark.h"

#include "platform/ui/keyboard_cues.h"
#include "skin/skin_table.h"

#include <QPainter>
#include <QWidget>

void DrawFocusMark(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRect outline = rect.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.drawRect(outline);
    painter.setPen(QPen(Skin().focusMark, 1, Qt::DotLine));
    painter.drawRect(outline);
    painter.restore();
}

void DrawFocusMarkIfFocused(QPainter& painter, const QWidget* control) {
    if (ShowsFocusCue(control))
        DrawFocusMark(painter, control->rect());
}
