#pragma once

#include <QString>

class QWidget;

// The text of the static label that names a control on its window: the nearest label on the
// control's row just to its left, else the nearest one just above it and starting where it
// starts. A label is a window of ours with a text that takes no focus. Empty when there is none.
QString LabelTextFor(const QWidget* control);
