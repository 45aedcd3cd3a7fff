/*
 * printf-style formatting into a std::string sized by a first measuring call, for a va_list or for
 * a parameter pack.
 */
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// printf-style formatting into a string of the right length.
inline std::string FormatTextV(const char* format, va_list args) {
    va_list copy;
    // Measuring consumes a va_list, so it runs on a copy and args stays usable for the writing
    // pass.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An encoding error (negative) or empty output gives an empty string.
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    // size + 1 makes room for vsnprintf's terminating zero, which lands on the string's own
    // terminator slot.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

template <typename... Values> std::string FormatText(const char* format, Values... values) {
    int size = std::snprintf(nullptr, 0, format, values...);
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}
