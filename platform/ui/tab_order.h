#pragma once

class QWidget;

// Chains the Tab order of the window's controls as they stand on it: row by row from the top,
// each row from left to right. Controls whose middles lie within a few pixels of each other
// share a row. A control that cannot take the focus itself is represented by the first
// descendant that can (an edit box inside a framed control).
void OrderTabsByLayout(QWidget* window);
