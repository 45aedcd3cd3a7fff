#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRegion>

// The region of every pixel whose colour lies outside [transparent, transparent + tolerance]
// channel by channel: the shape of a window drawn on a see-through colour. Empty for a null
// image.
QRegion RegionFromBitmap(const QImage& bitmap, QColor transparent, int tolerance);

class CWnd;
// Shapes a top-level window from its background bitmap drawn on the see-through colour and
// returns the picture it paints: the see-through pixels are transparent in it, so no window
// system shows them, whether it cuts windows by their shape (X11), blends them by their alpha
// (a compositor, Wayland) or both. A null bitmap leaves the window rectangular. Called before
// the window is first shown.
QPixmap ShapeWindow(CWnd& window, const QImage& bitmap);
