#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A one-pixel frame on the edges of `rect` (both ends included): the upper and left edges in
// one colour, the lower and right edges in the other. Dark over light looks sunken, light over
// dark raised.
void DrawFrame(QPainter& painter, const QRect& rect, QColor upperLeft, QColor lowerRight);
