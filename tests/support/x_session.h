// A private X server (Xvfb) on a free display with a real window manager (openbox) on it, and
// optionally a compositing manager, for tests that need what only a window manager does:
// activation, focus hand-over, shaped windows on a real screen. Keys are sent through the
// X server (XTEST), so they reach whichever window the server gives the keyboard to.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

struct _XDisplay;

class XSession {
public:
    // Starts Xvfb and openbox (and xcompmgr when `compositor`); null with the reason when a
    // program is missing or does not come up.
    static std::unique_ptr<XSession> Start(bool compositor, std::string* reason);
    ~XSession();

    // ":N", for DISPLAY.
    const std::string& DisplayName() const { return m_displayName; }
    // Presses and releases the key of an X keysym (XK_Down, XK_5 ...) through the server.
    void PressKey(unsigned long keysym);

private:
    XSession() = default;
    bool WaitForWindowManager(int timeoutMs);

    std::string m_displayName;
    _XDisplay* m_display = nullptr; // the session's own connection, for XTEST
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    pid_t m_compositor = -1;
};
