#pragma once

#include <QString>

class QWidget;

// Tells the user through the desktop's notifications (org.freedesktop.Notifications on the
// session bus) that `window`'s long work ended, unless the window is active: then the window's
// own message says it. Clicking the notification brings the window up. Nothing happens where
// no notification service runs. Never waits for the service.
void NotifyWhenInactive(QWidget* window, const QString& summary, const QString& body);
