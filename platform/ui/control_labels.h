#pragma once

#include <QString>

class QWidget;

// The text of the static label that names a control on its window: the nearest label on the
// control's row to its left, else the nearest one just above it. A label is a window of ours
// with a text that takes no focus. Empty when there is none.
QString LabelTextFor(const QWidget* control);
