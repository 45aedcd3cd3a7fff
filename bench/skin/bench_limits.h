#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// What the skin benchmarks share: the "--max-ms N" limit of their command line, the median of
// their timings, and the verdict against the limit.

inline double MaxMsFromArguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--max-ms") == 0)
            return std::atof(argv[i + 1]);
    return 0;
}

inline double MedianOf(std::vector<double> times) {
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Exit status: 1 when a limit is set and the median is above it.
inline int VerdictAgainstLimit(const char* name, double median, double maxMs) {
    if (maxMs > 0 && median > maxMs) {
        std::printf("%s: above the limit of %.1f ms\n", name, maxMs);
        return 1;
    }
    return 0;
}
