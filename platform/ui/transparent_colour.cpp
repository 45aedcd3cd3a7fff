/*
 * Compares only the red, green and blue bits, so a pixel matching the colour at any alpha becomes
 * 0, which is transparent black.
 */
#include "platform/ui/transparent_colour.h"

QImage WithColourTransparent(const QImage& picture, QColor colour) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = colour.rgb() & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == transparent)
                line[x] = 0;
    }
    return image;
}
