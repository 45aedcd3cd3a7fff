#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

// The region of every pixel whose colour lies outside [transparent, transparent + tolerance]
// channel by channel: the shape of a window drawn on a see-through colour. Empty for a null
// image.
QRegion RegionFromBitmap(const QImage& bitmap, QColor transparent, int tolerance);
