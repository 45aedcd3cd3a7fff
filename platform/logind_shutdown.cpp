/*
 * Powers the machine off by sending logind's PowerOff method call over the system D-Bus, through a
 * service object that the factory returns.
 */
#include "platform/shutdown_service.h"

#include <dbus/dbus.h>

namespace {

class CLogindShutdown : public IShutdownService {
public:
    bool PowerOff() override {
        DBusError error;
        dbus_error_init(&error);
        // dbus_bus_get hands back a shared connection, so it is only unreffed after use, never
        // closed.
        DBusConnection* bus = dbus_bus_get(DBUS_BUS_SYSTEM, &error);
        if (!bus) {
            dbus_error_free(&error);
            return false;
        }
        bool sent = sendPowerOff(bus);
        dbus_connection_unref(bus);
        return sent;
    }

private:
    // PowerOff(interactive = false), sent without waiting for a reply.
    static bool sendPowerOff(DBusConnection* bus) {
        DBusMessage* call =
            dbus_message_new_method_call("org.freedesktop.login1", "/org/freedesktop/login1",
                                         "org.freedesktop.login1.Manager", "PowerOff");
        if (!call)
            return false;
        dbus_bool_t interactive = FALSE;
        // interactive false asks logind not to prompt for authorization; since no reply is read, a
        // refusal by policy goes unseen.
        dbus_message_append_args(call, DBUS_TYPE_BOOLEAN, &interactive, DBUS_TYPE_INVALID);
        dbus_message_set_no_reply(call, TRUE);
        // true means only that the message was queued; the flush pushes it out before the
        // connection reference is dropped.
        bool sent = dbus_connection_send(bus, call, nullptr);
        dbus_connection_flush(bus);
        dbus_message_unref(call);
        return sent;
    }
};

} // namespace

std::unique_ptr<IShutdownService> MakeSystemShutdownService() {
    return std::make_unique<CLogindShutdown>();
}
