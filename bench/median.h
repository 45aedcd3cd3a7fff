#pragma once

#include <algorithm>
#include <vector>

// The median of a benchmark's timings: one slow run, when other work took the processor,
// does not move it.
inline double MedianOf(std::vector<double> times) {
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
