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
    GrayText,
    HotLight,  // hot-tracked text
    Face3D,    // the face of 3D elements, as ButtonFace
    ScrollBar, // the track of a scroll bar
    InfoText,  // tooltip text
    InfoBack   // tooltip background
};

QColor GetSysColor(SysColor which);
