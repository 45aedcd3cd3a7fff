/*
 * Shows preview pictures: SetPicture copies B, G, R, X bytes into a 32-bit image, and paintEvent
 * scales it over the whole widget, or fills it black before any picture arrives.
 */
#include "ripper/preview_surface.h"

#include "skin/skin_accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPainter>
#include <cstring>

CPreviewSurface::CPreviewSurface(QWidget* parent) : CWnd(parent) {
    // Every pixel is painted in each paint event, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetAccessibleRole(this, QAccessible::Animation);
    setAccessibleName(QCoreApplication::translate("CPreviewSurface", "Preview"));
}

void CPreviewSurface::SetPicture(const uint8_t* pixels, int width, int height) {
    // The image is reallocated only when the size changes.
    if (m_picture.width() != width || m_picture.height() != height)
        m_picture = QImage(width, height, QImage::Format_RGB32);
    // The disc library leaves the fourth byte 0; the picture is drawn fully opaque.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* out = reinterpret_cast<uint32_t*>(m_picture.bits());
    for (size_t i = 0; i < count; ++i) {
        uint32_t pixel;
        // memcpy reads the pixel without assuming the source is aligned for uint32_t.
        std::memcpy(&pixel, pixels + i * 4, 4);
        out[i] = pixel | 0xff000000u;
    }
    update();
}

void CPreviewSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}
