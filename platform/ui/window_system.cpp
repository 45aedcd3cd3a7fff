#include "platform/ui/window_system.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <optional>

namespace {
std::optional<bool> g_forcedLayered;
}

bool LayeredWindowsSupported() {
    if (g_forcedLayered)
        return *g_forcedLayered;
    // Wayland has no client-side window opacity; X11 and the offscreen platform do.
    const QString platform = QGuiApplication::platformName();
    return platform == "xcb" || platform == "offscreen";
}

void SetLayeredWindowsSupported(bool supported) {
    g_forcedLayered = supported;
}

void IdentifyToDesktop(const char* desktopId) {
    QGuiApplication::setDesktopFileName(desktopId);
    // X11 takes the window class from the application name.
    QCoreApplication::setApplicationName(desktopId);
}

void PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
