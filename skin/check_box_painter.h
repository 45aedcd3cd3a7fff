#pragma once

#include <QRect>

class QPainter;

// The lists' check box: a 13 x 13 box centred in `slot`, ticked when checked.
void DrawListCheckBox(QPainter& painter, const QRect& slot, bool checked);
