// SIGTERM, SIGINT and SIGHUP (the session ends, a kill, the terminal closes) as a request that
// the window thread handles in its event loop. The handler itself only writes the signal's
// number into a pipe; a socket notifier on the other end calls back. After the first signal
// the system's handling is back, so a second one ends the program at once.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class CTerminationSignals {
public:
    // One at a time in a process.
    explicit CTerminationSignals(std::function<void(int signal)> onSignal);
    ~CTerminationSignals();
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    bool Installed() const { return m_notifier != nullptr; }

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
