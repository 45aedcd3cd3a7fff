#pragma once

#include <initializer_list>

class CWnd;
class QWidget;

// Chains the Tab order of the window's controls as they stand on it: row by row from the top,
// each row from left to right. Controls whose middles lie within a few pixels of each other
// share a row. A control that cannot take the focus itself is represented by the first
// descendant that can (an edit box inside a framed control).
void OrderTabsByLayout(QWidget* window);

// Chains the Tab order of the window's controls `ids` as listed, each by its tab stop as above;
// for windows that read in blocks (two columns side by side) which rows cannot tell apart.
// Controls that take no focus are passed over.
void OrderTabs(const CWnd& window, std::initializer_list<int> ids);
