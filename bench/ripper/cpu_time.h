// Processor time for benchmarks that compare two ways of doing the same work in one run:
// user and system time of every thread, so a busy machine does not move the figures much.
#pragma once

#include "bench/bench_goals.h"

#include <functional>
#include <string>
#include <vector>

// The processor time of `work` done in this process, in seconds.
double CpuSecondsOf(const std::function<void()>& work);

// Runs `args` (the program's path first) to its end with its output on /dev/null and returns
// the child's processor time in seconds; negative when it did not start or did not exit 0.
double ChildCpuSeconds(const std::vector<std::string>& args);

// The best of `rounds` turns of each measurement, taken alternately so that neither side
// pays for a cold cache; `first` / `second` as the ratio.
struct CpuComparison {
    double first = 0;
    double second = 0;
    double ratio = 0;
    bool measured = false; // false when a measurement failed
};
CpuComparison CompareCpuTime(const std::function<double()>& first,
                             const std::function<double()>& second, int rounds);

// Holds the ratio against `goal`; a comparison whose runs failed fails the goals.
void ReportCpuRatio(bench::Goals& goals, const std::string& name, const CpuComparison& comparison,
                    double goal);
