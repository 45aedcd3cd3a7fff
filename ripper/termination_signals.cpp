/*
 * Turns the three termination signals into calls on the event loop's thread. The installed handler
 * only writes the signal number as one byte into a non-blocking pipe. A Qt socket notifier on the
 * read end then drains the pipe and calls the callback once per byte. The destructor restores the
 * saved handlers and closes the pipe.
 */
#include "ripper/termination_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler cannot reach an object, so the pipe sits at file scope; -1 in both ends means no
// instance holds it.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[std::size(kSignals)];

// errno is saved and restored because write may change it under the interrupted code. With the
// pipe full, the non-blocking write fails and the byte is dropped instead of blocking inside the
// handler.
extern "C" void writeSignal(int number) {
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t ignored = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

CTerminationSignals::CTerminationSignals(std::function<void(int)> onSignal)
    : m_onSignal(std::move(onSignal)) {
    // A second instance while the pipe is open, or a failed pipe2, leaves this one without
    // notifier or handlers, so Installed() is false.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readSignal(); });
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts each signal back to its previous default after one delivery; SA_RESTART
    // resumes system calls the signal interrupted.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

CTerminationSignals::~CTerminationSignals() {
    // An instance that never installed must not restore handlers or close a pipe that another
    // instance owns.
    if (!m_notifier)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    // The notifier is destroyed before its descriptor is closed.
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CTerminationSignals::readSignal() {
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop ends once the pipe is empty, and each queued
    // signal is reported in turn.
    while (::read(g_pipe[0], &byte, 1) == 1) {
        if (m_onSignal)
            m_onSignal(byte);
    }
}
