/*
 * Paints the held pixmap scaled into a 32 x 32 square at the top-left, clipped to the widget. It
 * paints nothing when no icon is set.
 */
#include "skin/icon_static.h"

#include <QPainter>

CIconStatic::CIconStatic(QWidget* parent) : CWnd(parent) {}

void CIconStatic::SetIcon(const QPixmap& icon) {
    m_icon = icon;
    update();
}

void CIconStatic::paintEvent(QPaintEvent*) {
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.drawPixmap(QRect(0, 0, 32, 32), m_icon);
}
