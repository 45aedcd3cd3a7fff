/*
 * Paints the lists' check box: a white square with a dark outline, at most 13 pixels and centred
 * in its slot, with a two-pixel green tick when checked.
 */
#include "skin/check_box_painter.h"

#include <QPainter>
#include <QPolygon>

void DrawListCheckBox(QPainter& painter, const QRect& slot, bool checked) {
    const int side = std::min(13, std::min(slot.width(), slot.height()));
    const QRect box(slot.left() + (slot.width() - side) / 2,
                    slot.top() + (slot.height() - side) / 2, side, side);
    painter.save();
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(28, 81, 128));
    // Shrunk by one so the one-pixel outline stays inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        painter.setPen(QPen(QColor(33, 161, 33), 2));
        const QPoint o = box.topLeft();
        painter.drawPolyline(QPolygon({o + QPoint(3, 6), o + QPoint(5, 9), o + QPoint(10, 3)}));
    }
    painter.restore();
}
