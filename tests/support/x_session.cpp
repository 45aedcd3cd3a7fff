/*
 * Builds a private X session for tests and takes it down again. Start launches Xvfb with
 * -displayfd, reads the display number it writes and opens the session's own connection, which
 * must offer XTEST. It then spawns openbox and waits until the root window's
 * _NET_SUPPORTING_WM_CHECK lists one window, and optionally spawns xcompmgr and polls until the
 * _NET_WM_CM_S0 selection has an owner. The other methods all use the connection and display name
 * that Start sets up. When Start returns null, the partly built session is destroyed, and the
 * destructor stops whatever had already been spawned.
 */
#include "tests/support/x_session.h"

#include "tests/support/session_processes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::OnPath;
using testsupport::StopProcess;

// An empty display leaves the environment empty, which is how Xvfb itself is started. Any other
// display gets DISPLAY plus QT_QPA_PLATFORM=xcb, so Qt programs draw through X on this server.
// Only the Xvfb call passes keepFd, the pipe end it is told to write to.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, int keepFd = -1) {
    testsupport::Environment environment;
    if (!display.empty())
        environment = {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}};
    return testsupport::SpawnQuiet(args, environment, {}, keepFd);
}

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd, int timeoutMs) {
    // Reads one byte per poll, giving each poll only the time left before the deadline. If Xvfb
    // writes "1\n", this returns "1". A timeout, a poll error, end of file or a failed read
    // returns empty.
    std::string number;
    pollfd pfd{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return number;
        number += c;
    }
    return {};
}

} // namespace

std::unique_ptr<XSession> XSession::Start(bool compositor, std::string* reason) {
    std::vector<std::string> needed = {"Xvfb", "openbox"};
    if (compositor)
        needed.push_back("xcompmgr");
    for (const std::string& program : needed) {
        if (!OnPath(program)) {
            *reason = program + " is not installed";
            return nullptr;
        }
    }
    std::unique_ptr<XSession> session(new XSession);
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of later children; the write end is handed to Xvfb explicitly
    // through keepFd.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        *reason = "no pipe for Xvfb";
        return nullptr;
    }
    session->m_server = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset"},
                              "", pipeFds[1]);
    // With the parent's write end closed, an Xvfb that exits without writing gives end of file at
    // once instead of a 20 second wait.
    close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0], 20000);
    close(pipeFds[0]);
    if (number.empty()) {
        *reason = "Xvfb did not start";
        return nullptr;
    }
    // For example, number "1" gives display ":1".
    session->m_displayName = ":" + number;
    session->m_display = XOpenDisplay(session->m_displayName.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    // PressKey depends on XTEST, so a server without it ends the start here.
    if (!session->m_display ||
        !XTestQueryExtension(session->m_display, &event, &error, &major, &minor)) {
        *reason = "Xvfb has no XTEST extension";
        return nullptr;
    }
    session->m_windowManager = Spawn({"openbox", "--sm-disable"}, session->m_displayName);
    if (!session->WaitForWindowManager(20000)) {
        *reason = "openbox did not take the display";
        return nullptr;
    }
    if (compositor) {
        session->m_compositor = Spawn({"xcompmgr"}, session->m_displayName);
        // xcompmgr owns the compositing selection once it runs.
        const Atom selection = XInternAtom(session->m_display, "_NET_WM_CM_S0", False);
        bool owned = false;
        // Tries at most 200 times, 50 ms apart: about 10 seconds.
        for (int i = 0; i < 200 && !owned; ++i) {
            owned = XGetSelectionOwner(session->m_display, selection) != None;
            if (!owned)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!owned) {
            *reason = "xcompmgr did not start";
            return nullptr;
        }
    }
    return session;
}

// How many windows the root window's property `name` lists (0 when it has none).
unsigned long XSession::RootWindowList(const char* name) {
    // Reads at most 64 units of the property as XA_WINDOW. A missing property comes back as
    // Success with no items, so it counts 0.
    const Atom property = XInternAtom(m_display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), property, 0, 64, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) != Success)
        count = 0;
    if (data)
        XFree(data);
    return count;
}

// openbox announces itself on the root window (_NET_SUPPORTING_WM_CHECK) once it manages it.
bool XSession::WaitForWindowManager(int timeoutMs) {
    // Timeout counts only the sleeps. An openbox that has exited is reaped here, and its pid is
    // set to -1 so the destructor does not stop it again.
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (RootWindowList("_NET_SUPPORTING_WM_CHECK") == 1)
            return true;
        int status = 0;
        if (waitpid(m_windowManager, &status, WNOHANG) == m_windowManager) {
            m_windowManager = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void XSession::PressKey(unsigned long keysym) {
    // Sends a press and then a release. XFlush pushes out the buffered requests, which otherwise
    // could sit in the client until its next round trip.
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XFlush(m_display);
}

void XSession::StartProgram(const std::vector<std::string>& args) {
    m_programs.push_back(Spawn(args, m_displayName));
}

bool XSession::WaitForWindows(int count, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        // At least `count`, so extra managed windows also satisfy the wait.
        if (static_cast<int>(RootWindowList("_NET_CLIENT_LIST")) >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Width and height are set even when XGetImage fails and the result is empty.
std::vector<uint32_t> XSession::Screen(int* width, int* height) {
    const Window root = DefaultRootWindow(m_display);
    XWindowAttributes attributes;
    XGetWindowAttributes(m_display, root, &attributes);
    *width = attributes.width;
    *height = attributes.height;
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage(m_display, root, 0, 0, static_cast<unsigned>(*width),
                              static_cast<unsigned>(*height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// Clients are stopped before the connection is closed. The X server is stopped last, after
// everything that uses it.
XSession::~XSession() {
    for (pid_t& program : m_programs)
        StopProcess(program);
    StopProcess(m_compositor);
    StopProcess(m_windowManager);
    if (m_display)
        XCloseDisplay(m_display);
    StopProcess(m_server);
}
