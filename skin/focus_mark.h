#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The focus mark of the skinned controls: a dotted outline in the skin's focus colour over a
// light line, so that it shows on dark and light art alike. Drawn inside `rect`.
void DrawFocusMark(QPainter& painter, const QRect& rect);
// Draws the mark just inside the control's edges when the control shows its focus (it has
// the focus and its window has been used from the keyboard).
void DrawFocusMarkIfFocused(QPainter& painter, const QWidget* control);
