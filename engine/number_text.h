// Reading numbers out of option arguments the way the command line always has: a leading
// number is taken and the rest ignored, a missing number counts as 0. Values are clamped to
// the int range instead of overflowing.
#pragma once

#include <cstdint>

namespace engine {

// Decimal leading integer ("12abc" -> 12, "abc" -> 0).
int leading_int(const char* text);
// Leading integer with automatic base (decimal, 0x hex, 0 octal); `end` gets the first
// character after it.
int leading_int_auto_base(const char* text, const char** end);
// Leading floating-point number, 0 when none.
float leading_float(const char* text);
// value * factor, clamped to the int range.
int scaled_int(int64_t value, int64_t factor);
// `value` truncated toward zero and clamped to the int range; 0 for NaN. Float options are
// converted through this, so a huge value or an infinity cannot overflow the conversion.
int clamped_int(double value);

} // namespace engine
