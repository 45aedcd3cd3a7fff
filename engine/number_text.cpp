/*
 * Turns option text and computed values into ints or floats without undefined overflow, clamping
 * out-of-range results to INT_MIN or INT_MAX.
 */
#include "engine/number_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
int clamp_to_int(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

// strtoll reads at most a long long, so "99999999999" yields INT_MAX instead of wrapping.
int leading_int(const char* text) {
    return clamp_to_int(strtoll(text, nullptr, 10));
}

int leading_int_auto_base(const char* text, const char** end) {
    char* stop = nullptr;
    long long value = strtoll(text, &stop, 0);
    if (end)
        *end = stop;
    return clamp_to_int(value);
}

float leading_float(const char* text) {
    return strtof(text, nullptr);
}

int clamped_int(double value) {
    // NaN would pass through std::clamp unchanged and make the cast undefined, so it is caught
    // first; infinities clamp, and -3.7 truncates to -3.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

int scaled_int(int64_t value, int64_t factor) {
    return clamp_to_int(static_cast<long long>(value) * factor);
}

} // namespace engine
