#pragma once

#include <QColor>

// The system colours the controls fall back to, taken from the application palette.
enum class SysColor {
    ButtonFace,
    ButtonText,
    Highlight,
    HighlightText,
    Window,
    WindowText,
    Shadow,
    DarkShadow,
    Light,
    Hilight3D,
    GrayText
};

QColor GetSysColor(SysColor which);
