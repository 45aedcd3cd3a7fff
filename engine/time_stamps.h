// Sums of time stamps read from files: an unset stamp (AV_NOPTS_VALUE) is never taken for a
// number, and a sum that would overflow stops at the end of the 64-bit range instead.
#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/avutil.h>
}

namespace engine {

inline constexpr int64_t kEarliestTime = INT64_MIN + 1; // below it lies the unset stamp

// `time` moved by `step`; unchanged when either is unset.
inline int64_t add_time(int64_t time, int64_t step) {
    if (time == AV_NOPTS_VALUE || step == AV_NOPTS_VALUE)
        return time;
    int64_t sum = 0;
    if (__builtin_add_overflow(time, step, &sum))
        return step > 0 ? INT64_MAX : kEarliestTime;
    return sum == AV_NOPTS_VALUE ? kEarliestTime : sum;
}

// `a` - `b`; unset when either is.
inline int64_t time_difference(int64_t a, int64_t b) {
    if (a == AV_NOPTS_VALUE || b == AV_NOPTS_VALUE)
        return AV_NOPTS_VALUE;
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? INT64_MAX : kEarliestTime;
    return difference == AV_NOPTS_VALUE ? kEarliestTime : difference;
}

} // namespace engine
