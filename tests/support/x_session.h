// A private X server (Xvfb) on a free display with a real window manager (openbox) on it, and
// optionally a compositing manager, for tests that need what only a window manager does:
// activation, focus hand-over, shaped windows on a real screen. Keys are sent through the
// X server (XTEST), so they reach whichever window the server gives the keyboard to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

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

    // Starts a program on the display; the session ends it (if it has not ended) when it goes.
    void StartProgram(const std::vector<std::string>& args);
    // Waits until the window manager manages `count` windows; false on timeout.
    bool WaitForWindows(int count, int timeoutMs);
    // The screen as the X server shows it, one 0xRRGGBB value per pixel, row by row.
    std::vector<uint32_t> Screen(int* width, int* height);

private:
    XSession() = default;
    bool WaitForWindowManager(int timeoutMs);
    unsigned long RootWindowList(const char* name);

    std::string m_displayName;
    _XDisplay* m_display = nullptr; // the session's own connection, for XTEST
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    pid_t m_compositor = -1;
    std::vector<pid_t> m_programs;
};
