// Running blocking work (opening a file, copying one) on a thread of its own while the window
// thread goes on handling events, so that the windows keep painting.
#pragma once

#include <QEventLoop>
#include <functional>

// Runs `work` on a new thread, at a lower priority than the window thread, and handles the
// window thread's events (only those `flags` allow) until it has finished. `work` must not
// touch any window.
void RunOnWorkerThread(const std::function<void()>& work,
                       QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
