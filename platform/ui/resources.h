#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>

// Bitmaps, icons and cursors by resource number. Each program has its own resource set
// ("dravik" or "pellox"); numbers it does not define itself come from the set both share.
// The pictures are SVG sources compiled into the program (resources/art), rendered at their
// own pixel size on first use and kept.
//
// Bitmaps are opaque: whatever the source leaves transparent becomes the see-through colour,
// pure green, with no blend at the edge. Icons keep their alpha channel.

inline const QColor kSeeThroughColour(0, 255, 0);

void SetResourceProgram(const QString& program);
QString ResourceProgram();
// Where the art is looked up; ":/art" (the compiled-in resources) unless a test points
// somewhere else.
void SetResourceRoot(const QString& root);

QImage LoadBitmapImage(int id);
QPixmap LoadBitmap(int id);
QPixmap LoadIcon(int id);
// A missing cursor resource gives the arrow.
QCursor LoadCursor(int id);
