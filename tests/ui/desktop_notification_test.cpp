// Notifications at the end of long work go to the desktop's notification service only when the
// window is not active. The service here is a fake on a private session bus.
#include "platform/ui/desktop_notification.h"
#include "platform/ui/wnd.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Answers Notify as a notification service does and keeps what it was asked to show.
class FakeNotifications : public QDBusVirtualObject {
public:
    // Arguments of each Notify call, in order. Each reply id is the call's 1-based position, so
    // the first call gets 1.
    std::vector<QList<QVariant>> shown;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves any other member unhandled by this object.
        if (message.member() != "Notify")
            return false;
        shown.push_back(message.arguments());
        // Notify answers with a uint32 id, and a caller waiting for the reply would otherwise time
        // out.
        connection.send(message.createReply(QVariant::fromValue(uint(shown.size()))));
        return true;
    }
};

class DesktopNotificationTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // The child points stdout at the pipe, so --print-address=1 writes the bus address there.
        // A failed exec ends the child with 127, the read sees end of file, and every test skips.
        s_daemon = fork();
        if (s_daemon == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
                   nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buffer[512] = {};
        // Reads at most 511 bytes so the buffer stays terminated; the trim drops the address's
        // trailing newline.
        const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (got <= 0)
            return;
        s_address = QString::fromUtf8(buffer, static_cast<int>(got)).trimmed();
        // Later session-bus connections in this process, including those of the code under test,
        // go to the private bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", s_address.toUtf8().constData(), 1);
    }
    static void TearDownTestSuite() {
        if (s_daemon > 0) {
            kill(s_daemon, SIGTERM);
            waitpid(s_daemon, nullptr, 0);
        }
    }
    void SetUp() override {
        if (s_address.isEmpty())
            GTEST_SKIP() << "no private session bus (dbus-daemon did not start)";
        // The named connection is reopened by name in TearDown.
        QDBusConnection service =
            QDBusConnection::connectToBus(s_address, "fake-notification-service");
        // Fails if the name is already taken on the bus.
        ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));
        ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/Notifications", &fake));
    }
    void TearDown() override {
        QDBusConnection service("fake-notification-service");
        // Unregistering lets the next test register its own fresh fake under the same names.
        service.unregisterObject("/org/freedesktop/Notifications");
        service.unregisterService("org.freedesktop.Notifications");
    }

    static inline pid_t s_daemon = -1;
    static inline QString s_address;
    FakeNotifications fake;
};

TEST_F(DesktopNotificationTest, OneNotificationWhileTheWindowIsInactiveNoneWhileItIsActive) {
    CWnd window;
    window.show();
    ASSERT_FALSE(window.isActiveWindow());
    NotifyWhenInactive(&window, "Conversion finished", "2 movies written to /out/");
    // Qt events are processed for up to 5 s while waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.shown.size() == 1; }, 5000));
    const QList<QVariant>& call = fake.shown.front();
    // Notify takes eight arguments: app name, replaces id, icon, summary, body, actions, hints and
    // timeout. Indices 3 to 5 are summary, body and actions.
    ASSERT_EQ(call.size(), 8);
    EXPECT_EQ(call[3].toString(), "Conversion finished");
    EXPECT_EQ(call[4].toString(), "2 movies written to /out/");
    EXPECT_TRUE(call[5].toStringList().contains("default")); // a click brings the window up

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(window.isActiveWindow());
    NotifyWhenInactive(&window, "Conversion finished", "again");
    // Gives any stray call 300 ms to arrive before counting.
    QTest::qWait(300);
    EXPECT_EQ(fake.shown.size(), 1u);
}

} // namespace
