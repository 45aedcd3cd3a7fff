/*
 * Shows a freedesktop notification over the session D-Bus when a window is not active, and raises
 * the window when it is clicked. A ClickHandler owned by the window listens for ActionInvoked and
 * NotificationClosed. It learns its id from the asynchronous Notify reply and deletes itself when
 * its notification is clicked or closed, or when the call fails.
 */
#include "platform/ui/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

namespace {

const QString kService = "org.freedesktop.Notifications";
const QString kPath = "/org/freedesktop/Notifications";
const QString kInterface = "org.freedesktop.Notifications";

// Raises the window whose notification the user clicked.
class ClickHandler : public QObject {
    Q_OBJECT
public:
    ClickHandler(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}
    // Zero until the Notify reply arrives; signals about other notifications are told apart by
    // comparing with it.
    uint id = 0;

public slots:
    void OnActionInvoked(uint notification, const QString&) {
        if (notification != id || !m_window)
            return;
        if (m_window->isMinimized())
            m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
        deleteLater();
    }
    void OnClosed(uint notification, uint) {
        if (notification == id)
            deleteLater();
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void NotifyWhenInactive(QWidget* window, const QString& summary, const QString& body) {
    if (!window || window->isActiveWindow())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    const QString desktopId = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!desktopId.isEmpty())
        hints["desktop-entry"] = desktopId;
    // Notify's arguments in order: application name, 0 so nothing is replaced, icon, summary,
    // body, actions as id-label pairs, hints, and -1 for the server's default timeout. The
    // "default" action is the one invoked on a click on the notification itself.
    call << QCoreApplication::applicationName() << uint(0) << desktopId << summary << body
         << QStringList{"default", QCoreApplication::translate("NotifyWhenInactive", "Show")}
         << hints << int(-1);

    // Parented to the window, so the handler and its connections go away with it even if no signal
    // ever arrives.
    auto* handler = new ClickHandler(window, window);
    bus.connect(kService, kPath, kInterface, "ActionInvoked", handler,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, "NotificationClosed", handler,
                SLOT(OnClosed(uint, uint)));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), handler);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, handler,
                     [handler](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<uint> reply = *finished;
                         if (reply.isError())
                             handler->deleteLater();
                         else
                             handler->id = reply.value();
                         finished->deleteLater();
                     });
}

#include "desktop_notification.moc"
