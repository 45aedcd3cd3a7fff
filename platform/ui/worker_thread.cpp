/*
 * Runs blocking work on a lower-priority thread while the calling thread keeps handling events in
 * a local loop, which the worker quits when done.
 */
#include "platform/ui/worker_thread.h"

#include <QMetaObject>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

void RunOnWorkerThread(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags) {
    QEventLoop loop;
    std::thread worker([&] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        work();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(flags);
    worker.join();
}
