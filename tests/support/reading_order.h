// Checks the stops a Tab walk met against where the controls stand on the window.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

// The block of the window's reading order a control's place lies in (0 read first).
using BlockOfPlace = int (*)(const QRect& place);

// Every stop that does not follow the one before it as the window reads: the next block, or in
// the same block a lower row or further right in the same row. Controls whose middles lie within
// 10 pixels share a row.
inline std::vector<std::string>
StopsOutOfReadingOrder(QWidget* window, const std::vector<QWidget*>& stops, BlockOfPlace blockOf) {
    std::vector<std::string> faults;
    for (size_t i = 1; i < stops.size(); ++i) {
        const QRect a(stops[i - 1]->mapTo(window, QPoint()), stops[i - 1]->size());
        const QRect b(stops[i]->mapTo(window, QPoint()), stops[i]->size());
        const bool sameRow = std::abs(b.center().y() - a.center().y()) <= 10;
        const bool nextInBlock =
            b.center().y() > a.center().y() + 10 || (sameRow && b.left() > a.left());
        if (!(blockOf(b) > blockOf(a) || (blockOf(b) == blockOf(a) && nextInBlock)))
            faults.push_back("stop " + std::to_string(i) + " at (" + std::to_string(b.x()) + "," +
                             std::to_string(b.y()) + ") follows (" + std::to_string(a.x()) + "," +
                             std::to_string(a.y()) + ")");
    }
    return faults;
}

} // namespace testsupport
