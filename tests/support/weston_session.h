// A private Wayland compositor (weston, headless, drawing with its CPU renderer) in a runtime
// folder of its own, for tests of how the programs' windows look on Wayland. Screenshots come
// through weston's screenshooter, which its debug protocol enables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class WestonSession {
public:
    // Starts weston on a black desktop without a panel; null with the reason when weston, its
    // screenshooter or Qt's Wayland plugin is missing, or weston does not come up.
    static std::unique_ptr<WestonSession> Start(std::string* reason);
    ~WestonSession();

    // Starts a Qt program as a Wayland client of the session; the session ends it (if it has
    // not ended) when it goes.
    void StartProgram(const std::vector<std::string>& args);
    // The output as weston shows it, one 0xRRGGBB value per pixel, row by row; empty when the
    // screenshot failed.
    std::vector<uint32_t> Screen(int* width, int* height);

private:
    WestonSession() = default;
    bool WaitForSocket(int timeoutMs);

    std::string m_runtimeDir;
    pid_t m_compositor = -1;
    std::vector<pid_t> m_programs;
};
