#pragma once

#include "skin/grid_row_info.h"

#include <QColor>

// Between the lists' 0x00BBGGRR colours and Qt's.
inline QColor ToQColor(ColorRef colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

inline ColorRef ToColorRef(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}
