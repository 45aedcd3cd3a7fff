/*
 * Draws two-colour one-pixel frames for the skinned controls.
 */
#include "skin/sunken_frame.h"

#include <QPainter>

void DrawFrame(QPainter& painter, const QRect& rect, QColor upperLeft, QColor lowerRight) {
    // Saving and restoring keeps the pen change out of the caller's painter.
    painter.save();
    painter.setPen(upperLeft);
    // right() and bottom() are inclusive, so the lines fall on the rectangle's last pixels; the
    // second colour wins at the upper-right and lower-left corners.
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    painter.setPen(lowerRight);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.restore();
}
