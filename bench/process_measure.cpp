/*
 * Forks one child per measurement. startChild records the start time and forks; the child runs the
 * work, sends its calling thread's processor time through a pipe and exits. collect then waits for
 * that child, takes its resource usage from wait4 and reads the pipe. MeasureInChild does this
 * once, MeasureTwoAtOnce starts two children before collecting either, and measureRounds
 * alternates two pieces of work over several rounds, folding each run into the fastest figures and
 * into per-round second/first ratios whose medians it reports.
 */
#include "bench/process_measure.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// A monotonic clock, so a change to the system time during a run does not alter the wall figure.
double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The child writes the processor time of its calling thread to `pipeEnd` and ends.
[[noreturn]] void runChild(const std::function<bool()>& work, int pipeEnd) {
    bool ok = work();
    rusage usage{};
    // RUSAGE_THREAD covers only the thread that ran the work. The threads it started are counted
    // only in wait4's figures.
    getrusage(RUSAGE_THREAD, &usage);
    double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    bool sent = write(pipeEnd, &cpu, sizeof cpu) == static_cast<ssize_t>(sizeof cpu);
    // _exit skips the atexit handlers and stdio flushes the child inherited from the parent. The
    // exit status is nonzero when the work failed or the time could not be sent.
    _exit(ok && sent ? 0 : 1);
}

struct Child {
    pid_t pid = -1;
    int pipeEnd = -1; // where the child's calling-thread time arrives
    double start = 0;
};

Child startChild(const std::function<bool()>& work) {
    Child child;
    int ends[2];
    // When no pipe can be made, pipeEnd stays -1, and collect returns a measure whose ok is false.
    if (pipe(ends) != 0)
        return child;
    // The clock starts before fork, so the wall time includes creating the process.
    child.start = now();
    child.pid = fork();
    if (child.pid == 0) {
        close(ends[0]);
        runChild(work, ends[1]);
    }
    // The parent closes its write end. If the child dies without writing, or fork failed, the read
    // in collect gets end-of-file rather than blocking.
    close(ends[1]);
    child.pipeEnd = ends[0];
    return child;
}

ProcessMeasure collect(const Child& child) {
    ProcessMeasure m;
    if (child.pipeEnd < 0)
        return m;
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of all the child's threads. The child's eight-byte write fits in the
    // pipe's buffer, so waiting before reading cannot stall it.
    bool waited = child.pid > 0 && wait4(child.pid, &status, 0, &usage) == child.pid;
    bool received = read(child.pipeEnd, &m.callingThreadCpu, sizeof m.callingThreadCpu) ==
                    static_cast<ssize_t>(sizeof m.callingThreadCpu);
    close(child.pipeEnd);
    if (!waited)
        return m;
    m.wall = now() - child.start;
    m.ok = received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // On Linux ru_maxrss is in kilobytes. For example, 122880 KB becomes 120 MB.
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.switches = usage.ru_nvcsw + usage.ru_nivcsw;
    return m;
}

} // namespace

ProcessMeasure MeasureInChild(const std::function<bool()>& work) {
    return collect(startChild(work));
}

ProcessMeasure MeasureTwoAtOnce(const std::function<bool()>& work) {
    // Both children are started before either is collected, so they run at the same time. Each
    // wall time is measured from its own start.
    Child one = startChild(work), other = startChild(work);
    ProcessMeasure a = collect(one), b = collect(other);
    ProcessMeasure both;
    both.ok = a.ok && b.ok;
    both.cpu = (a.cpu + b.cpu) / 2;
    both.callingThreadCpu = (a.callingThreadCpu + b.callingThreadCpu) / 2;
    both.wall = std::max(a.wall, b.wall);
    both.peakMb = std::max(a.peakMb, b.peakMb);
    both.switches = (a.switches + b.switches) / 2;
    return both;
}

namespace {

// Keeps the lowest times and the highest peak memory. ok stays true only while every run so far
// succeeded.
void keepFastest(ProcessMeasure& best, const ProcessMeasure& run) {
    best.ok = best.ok && run.ok;
    best.wall = std::min(best.wall, run.wall);
    best.cpu = std::min(best.cpu, run.cpu);
    best.callingThreadCpu = std::min(best.callingThreadCpu, run.callingThreadCpu);
    best.peakMb = std::max(best.peakMb, run.peakMb);
    best.switches = std::min(best.switches, run.switches);
}

// Starting at the largest values lets the first min in keepFastest take that run's figures. ok
// starts true so the && chain can start from it.
ProcessMeasure notYetMeasured() {
    ProcessMeasure m;
    m.ok = true;
    m.wall = m.cpu = m.callingThreadCpu = std::numeric_limits<double>::max();
    m.switches = std::numeric_limits<long>::max();
    return m;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    // With an even count the middle two are averaged. For example, 1.0, 1.1, 1.2, 1.3 gives (1.1 +
    // 1.2) / 2 = 1.15.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

namespace {

MeasuredRounds measureRounds(const std::function<bool()>& first,
                             const std::function<bool()>& second, int rounds, bool bothBusyToo) {
    MeasuredRounds measured;
    measured.fastest = {notYetMeasured(), notYetMeasured()};
    // Files written before (by earlier tests, say) are flushed now, not beside a run.
    sync();
    for (int round = 0; round < rounds; ++round) {
        // Every other round the second runs first, so that neither side always follows the
        // other (and finds the caches, or the host, as the other left them).
        ProcessMeasure a, b;
        if (round % 2 == 0) {
            a = MeasureInChild(first);
            b = MeasureInChild(second);
        } else {
            b = MeasureInChild(second);
            a = MeasureInChild(first);
        }
        keepFastest(measured.fastest.first, a);
        keepFastest(measured.fastest.second, b);
        // A ratio is added only when the first side measured positive times, so a failed first run
        // that reports zero does not divide by zero.
        if (a.cpu > 0 && a.wall > 0) {
            measured.cpuRatios.push_back(b.cpu / a.cpu);
            measured.wallRatios.push_back(b.wall / a.wall);
        }
        if (bothBusyToo) {
            // Only `first` is run doubled, and its success is folded into the first side's ok.
            ProcessMeasure both = MeasureTwoAtOnce(first);
            measured.fastest.first.ok = measured.fastest.first.ok && both.ok;
            if (a.cpu > 0)
                measured.bothBusyCpuRatios.push_back(both.cpu / a.cpu);
        }
    }
    // With no rounds the fastest figures would still be the not-yet-measured ones, with ok true,
    // so both are marked failed.
    if (rounds <= 0)
        measured.fastest.first.ok = measured.fastest.second.ok = false;
    measured.medianCpuRatio = median(measured.cpuRatios);
    measured.medianWallRatio = median(measured.wallRatios);
    measured.medianBothBusyCpuRatio = median(measured.bothBusyCpuRatios);
    return measured;
}

} // namespace

MeasuredRounds MeasureRoundsInTurns(const std::function<bool()>& first,
                                    const std::function<bool()>& second, int rounds) {
    return measureRounds(first, second, rounds, false);
}

MeasuredRounds MeasureRoundsWithBothCoresBusy(const std::function<bool()>& first,
                                              const std::function<bool()>& second, int rounds) {
    return measureRounds(first, second, rounds, true);
}

MeasuredPair MeasureFastestInTurns(const std::function<bool()>& first,
                                   const std::function<bool()>& second, int rounds) {
    // Keeps only the fastest figures and drops the per-round ratios.
    return MeasureRoundsInTurns(first, second, rounds).fastest;
}

} // namespace bench
