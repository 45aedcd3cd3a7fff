/*
 * Measures processor time in seconds, as user plus system time from rusage, either for work done
 * in this process or for a spawned child. CompareCpuTime runs two such measurements in alternating
 * rounds and keeps each side's minimum. A negative result from either side makes the comparison
 * unmeasured, and ReportCpuRatio turns that into a failed goal instead of a ratio.
 */
#include "bench/ripper/cpu_time.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Adds the user and system times. For example, user 1 s 250000 µs plus system 0 s 500000 µs gives
// 1.75.
double seconds(const rusage& usage) {
    auto of = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage);
}

} // namespace

double CpuSecondsOf(const std::function<void()>& work) {
    double start = processCpuSeconds();
    work();
    return processCpuSeconds() - start;
}

double ChildCpuSeconds(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads stdin from /dev/null and writes stdout and stderr there, so its output does
    // not mix with the benchmark's.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    pid_t child = 0;
    // posix_spawn uses argv[0] as a path with no PATH search, so the first argument must name the
    // program file.
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 fills `usage` with the reaped child's own times, not this process's.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(usage);
}

CpuComparison CompareCpuTime(const std::function<double()>& first,
                             const std::function<double()>& second, int rounds) {
    CpuComparison comparison;
    // Both start above any real figure, so the first round's values become the minima.
    comparison.first = comparison.second = 1e18;
    for (int round = 0; round < rounds; ++round) {
        double a = first();
        double b = second();
        // One failed run returns a default comparison, whose measured flag is false.
        if (a < 0 || b < 0)
            return {};
        comparison.first = std::min(comparison.first, a);
        comparison.second = std::min(comparison.second, b);
    }
    // The second > 0 guard avoids dividing by zero, and zero rounds leave the 1e18 start values
    // unmeasured.
    comparison.measured = rounds > 0 && comparison.second > 0;
    comparison.ratio = comparison.measured ? comparison.first / comparison.second : 0;
    return comparison;
}

void ReportCpuRatio(bench::Goals& goals, const std::string& name, const CpuComparison& comparison,
                    double goal) {
    if (!comparison.measured)
        goals.Failed(name + " not measured (a run failed)");
    else
        goals.AtMost(name, comparison.ratio, goal, "x");
}
