/*
 * Paints the shared background of the secondary dialogs straight from the current skin table.
 */
#include "skin/skinned_dialog_background.h"

#include "skin/skin_table.h"

#include <QPainter>
#include <QWidget>

void PaintSkinnedDialogBackground(QWidget* window, QPainter& painter) {
    const SkinTable& skin = Skin();
    const int width = window->width();
    const int height = window->height();
    if (const int tile = skin.background.height(); tile > 0) {
        // Each tile is stretched to the full window width, and the rows repeat down the window.
        for (int y = 0; y < height; y += tile)
            painter.drawPixmap(QRect(0, y, width, tile), skin.background);
    }
    if (!skin.title.isNull())
        painter.drawPixmap(QRect(0, 0, width, skin.title.height()), skin.title);
    painter.setPen(QColor(179, 179, 179));
    painter.drawLine(0, 0, width - 1, 0);
    painter.drawLine(0, 0, 0, height - 1);
    painter.setPen(QColor(96, 96, 96));
    painter.drawLine(0, height - 1, width - 1, height - 1);
    painter.drawLine(width - 1, 0, width - 1, height - 1);
}
