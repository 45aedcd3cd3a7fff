/*
 * Takes a bitmap, from a resource id or directly, and cuts it into equal frames. Set works out the
 * frame size, the direction and the frame count once. DrawFrame then turns a frame index into an
 * offset along that direction and hands the copy to DrawPart.
 */
#include "skin/bitmap_strip.h"

#include "platform/ui/resources.h"

#include <QPainter>

bool CBitmapStrip::Load(int bitmapId, int frameWidth, int frameHeight) {
    Set(LoadBitmap(bitmapId), frameWidth, frameHeight);
    return IsLoaded();
}

void CBitmapStrip::Set(const QPixmap& bitmap, int frameWidth, int frameHeight) {
    m_bitmap = bitmap;
    m_frameWidth = frameWidth > 0 ? frameWidth : bitmap.width();
    m_frameHeight = frameHeight > 0 ? frameHeight : bitmap.height();
    m_vertical = bitmap.height() > bitmap.width();
    m_frameCount = 0;
    // For example, a 16 x 64 bitmap with 16 x 16 frames is vertical and holds 64 / 16 = 4 frames.
    // A leftover strip shorter than a frame is dropped by the integer division.
    if (!bitmap.isNull() && m_frameWidth > 0 && m_frameHeight > 0)
        m_frameCount = m_vertical ? bitmap.height() / m_frameHeight : bitmap.width() / m_frameWidth;
}

void CBitmapStrip::DrawPart(QPainter& painter, QPoint target, QPoint source, QSize size) const {
    if (!m_bitmap.isNull() && !size.isEmpty())
        painter.drawPixmap(QRect(target, size), m_bitmap, QRect(source, size));
}

void CBitmapStrip::DrawFrame(QPainter& painter, int frame, QPoint target) const {
    if (frame < 0 || frame >= m_frameCount)
        return;
    const QPoint source =
        m_vertical ? QPoint(0, frame * m_frameHeight) : QPoint(frame * m_frameWidth, 0);
    DrawPart(painter, target, source, QSize(m_frameWidth, m_frameHeight));
}
