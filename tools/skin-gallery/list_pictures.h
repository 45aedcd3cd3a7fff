#pragma once

#include <QString>
#include <functional>

class QWidget;

// Pictures of the two lists in the states their windows show: for "dravik" the title list with
// an open and a closed title, a ticked chapter, a shortened name and the choice editor open;
// for "pellox" the cell list with five rows, one selected, one bar at 40 % and both kinds of
// tick box.
void WriteListPictures(const QString& program,
                       const std::function<void(QWidget*, const QString&)>& save);

// Where the pictures put things, so the tests can read them back.
namespace listpictures {
constexpr int kListLeft = 10;
constexpr int kListTop = 30;
constexpr int kCellListSelectedRow = 1;
constexpr int kCellListBarRow = 2;
constexpr int kCellListBarPercent = 40;
} // namespace listpictures
