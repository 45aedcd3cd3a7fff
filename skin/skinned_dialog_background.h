#pragma once

class QPainter;
class QWidget;

// The background of the secondary dialogs: the body bitmap tiled down the window at full
// width, the title strip across the top, and a one-pixel light and dark edge.
void PaintSkinnedDialogBackground(QWidget* window, QPainter& painter);
