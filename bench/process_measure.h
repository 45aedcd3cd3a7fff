// Runs a piece of work in a child process of its own and measures it: wall time, processor
// time of all its threads, and its peak memory.
#pragma once

#include <functional>
#include <vector>

namespace bench {

struct ProcessMeasure {
    bool ok = false; // the work returned true
    double cpu = 0;  // seconds, user and system, every thread of the child
    double wall = 0; // seconds
    double peakMb = 0;
    long switches = 0; // context switches of every thread of the child, voluntary or not
    // Processor time of the thread that ran the work, without the threads it started: the
    // wall time the work would take if those threads always kept up with it.
    double callingThreadCpu = 0;
};

ProcessMeasure MeasureInChild(const std::function<bool()>& work);

// Runs `work` in two child processes at the same time: their mean processor time, the later
// end and the higher peak memory.
ProcessMeasure MeasureTwoAtOnce(const std::function<bool()>& work);

// Measures two pieces of work `rounds` times each, in turns (each round in the other order
// than the one before), and keeps the fastest figures of each side (the highest peak
// memory): a burst of other work on the machine then spoils one run rather than one side of
// the comparison.
struct MeasuredPair {
    ProcessMeasure first, second;
};
MeasuredPair MeasureFastestInTurns(const std::function<bool()>& first,
                                   const std::function<bool()>& second, int rounds);

// The same, and for each round the ratios second / first of processor and wall time taken
// between the two runs made back to back; the medians of those ratios follow the work when
// the machine's speed drifts between rounds (a shared host), which the fastest figures of
// each side, taken in different rounds, do not.
struct MeasuredRounds {
    MeasuredPair fastest;
    std::vector<double> cpuRatios, wallRatios; // one of each per round
    double medianCpuRatio = 0;
    double medianWallRatio = 0;
    // Only from MeasureRoundsWithBothCoresBusy: per round, `first` run twice at once against
    // `first` alone, in processor time.
    std::vector<double> bothBusyCpuRatios;
    double medianBothBusyCpuRatio = 0;
};
MeasuredRounds MeasureRoundsInTurns(const std::function<bool()>& first,
                                    const std::function<bool()>& second, int rounds);

// The same, and in each round `first` also runs twice at once. What that costs in processor
// time over `first` alone is what keeping both cores busy costs on this machine by itself (on
// a shared host a core may slow down while the other works): work spread over both cores pays
// it without wasting anything.
MeasuredRounds MeasureRoundsWithBothCoresBusy(const std::function<bool()>& first,
                                              const std::function<bool()>& second, int rounds);

} // namespace bench
