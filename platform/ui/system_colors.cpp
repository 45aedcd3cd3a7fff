/*
 * Maps each system colour to a role of the application palette, read afresh on every call, so a
 * palette change shows at the next lookup.
 */
#include "platform/ui/system_colors.h"

#include <QApplication>
#include <QPalette>

QColor GetSysColor(SysColor which) {
    const QPalette palette = QApplication::palette();
    switch (which) {
    case SysColor::ButtonFace:
        return palette.color(QPalette::Button);
    case SysColor::ButtonText:
        return palette.color(QPalette::ButtonText);
    case SysColor::Highlight:
        return palette.color(QPalette::Highlight);
    case SysColor::HighlightText:
        return palette.color(QPalette::HighlightedText);
    case SysColor::Window:
        // Window uses the palette's Base role, the background of text entry areas, not its Window
        // role.
        return palette.color(QPalette::Base);
    case SysColor::WindowText:
        return palette.color(QPalette::Text);
    case SysColor::Shadow:
        // Shadow and DarkShadow use Mid and Shadow; Light and Hilight3D use Midlight and Light,
        // each one step lighter.
        return palette.color(QPalette::Mid);
    case SysColor::DarkShadow:
        return palette.color(QPalette::Shadow);
    case SysColor::Light:
        return palette.color(QPalette::Midlight);
    case SysColor::Hilight3D:
        return palette.color(QPalette::Light);
    case SysColor::GrayText:
        // Grey text is the text colour of the disabled group.
        return palette.color(QPalette::Disabled, QPalette::Text);
    case SysColor::HotLight:
        return palette.color(QPalette::Link);
    case SysColor::Face3D:
        return palette.color(QPalette::Button);
    case SysColor::ScrollBar:
        return palette.color(QPalette::Midlight);
    case SysColor::InfoText:
        return palette.color(QPalette::ToolTipText);
    case SysColor::InfoBack:
        return palette.color(QPalette::ToolTipBase);
    }
    return {};
}
