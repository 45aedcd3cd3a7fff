/*
 * Qt widget acting as the player's picture sink: each picture is copied into a kept QImage and
 * painted centred on black.
 */
#include "converter/video_view.h"

#include "skin/skin_accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPainter>
#include <cstring>

CVideoView::CVideoView(QWidget* parent, int id) : CWnd(parent, id) {
    // Opaque painting holds because paintEvent fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetAccessibleRole(this, QAccessible::Animation);
    setAccessibleName(QCoreApplication::translate("CVideoView", "Preview"));
}

void CVideoView::OnPicture(const uint8_t* pixels, int width, int height, int stride) {
    if (m_picture.width() != width || m_picture.height() != height)
        m_picture = QImage(width, height, QImage::Format_RGB32);
    const int rowBytes = width * 4;
    // Copies width * 4 bytes a row, since the source stride may be wider.
    for (int y = 0; y < height; ++y)
        std::memcpy(m_picture.scanLine(y), pixels + static_cast<std::ptrdiff_t>(y) * stride,
                    rowBytes);
    update();
}

void CVideoView::Clear() {
    m_picture = QImage();
    update();
}

void CVideoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    // A picture larger than the window gets a negative offset and is cropped evenly on both sides.
    const QPoint at((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
    painter.drawImage(at, m_picture);
}
