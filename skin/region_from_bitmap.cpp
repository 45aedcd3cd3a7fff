/*
 * Shapes windows from bitmaps drawn on a see-through colour. RegionFromBitmap scans each row for
 * runs of pixels outside the colour's tolerance box. Each run becomes a one-pixel-high rectangle,
 * and the rectangles form the region. ShapeWindow sets that region on the window and returns the
 * picture with the same colour made transparent.
 */
#include "skin/region_from_bitmap.h"

#include "platform/ui/resources.h"
#include "platform/ui/transparent_colour.h"
#include "platform/ui/wnd.h"

#include <QVector>

namespace {

bool InRange(int value, int low, int tolerance) {
    // Tolerance only widens upward. With low 250 and tolerance 10, values 250 to 260 match, so a
    // channel below the key colour always counts as opaque.
    return value >= low && value <= low + tolerance;
}

} // namespace

QRegion RegionFromBitmap(const QImage& bitmap, QColor transparent, int tolerance) {
    if (bitmap.isNull())
        return {};
    const QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const int r = transparent.red(), g = transparent.green(), b = transparent.blue();
    auto isTransparent = [&](QRgb pixel) {
        return InRange(qRed(pixel), r, tolerance) && InRange(qGreen(pixel), g, tolerance) &&
               InRange(qBlue(pixel), b, tolerance);
    };
    // Runs of opaque pixels, one pixel high, top to bottom and left to right: already in the
    // banded order that QRegion::setRects takes.
    QVector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && isTransparent(line[x]))
                ++x;
            const int start = x;
            while (x < image.width() && !isTransparent(line[x]))
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), static_cast<int>(runs.size()));
    return region;
}

QPixmap ShapeWindow(CWnd& window, const QImage& bitmap) {
    if (bitmap.isNull())
        return {};
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.SetWindowRgn(RegionFromBitmap(bitmap, kSeeThroughColour, 0));
    // The region and the transparent picture use the same colour with no tolerance, so they agree
    // pixel for pixel.
    return QPixmap::fromImage(WithColourTransparent(bitmap, kSeeThroughColour));
}
