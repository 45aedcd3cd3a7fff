#pragma once

#include <QColor>
#include <QImage>

// The picture in 32-bit ARGB with every pixel of `colour` fully transparent.
QImage WithColourTransparent(const QImage& picture, QColor colour);
