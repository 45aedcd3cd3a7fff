#pragma once

#include <QPixmap>
#include <QPoint>

class QPainter;

// A bitmap cut into equal frames, side by side, or one below the other when the bitmap is
// taller than wide.
class CBitmapStrip {
public:
    // Frame sizes of 0 mean the bitmap's own width or height. False when the bitmap is missing.
    bool Load(int bitmapId, int frameWidth = 0, int frameHeight = 0);
    void Set(const QPixmap& bitmap, int frameWidth = 0, int frameHeight = 0);
    bool IsLoaded() const { return !m_bitmap.isNull(); }

    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    int FrameCount() const { return m_frameCount; }
    bool IsVertical() const { return m_vertical; }
    QSize BitmapSize() const { return m_bitmap.size(); }

    // Copies a `size` part of the bitmap from `source` to `target`.
    void DrawPart(QPainter& painter, QPoint target, QPoint source, QSize size) const;
    // Draws frame i at `target`; nothing for a frame the strip does not have.
    void DrawFrame(QPainter& painter, int frame, QPoint target = {}) const;

private:
    QPixmap m_bitmap;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_frameCount = 0;
    bool m_vertical = false;
};
