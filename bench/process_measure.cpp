#include "bench/process_measure.h"

#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

ProcessMeasure MeasureInChild(const std::function<bool()>& work) {
    ProcessMeasure m;
    double start = now();
    pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return m;
    m.wall = now() - start;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return m;
}

} // namespace bench
