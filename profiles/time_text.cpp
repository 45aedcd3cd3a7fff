/*
 * Formats seconds as HH:MM:SS, dropping the fraction; hours never wrap, so 90061.7 gives 25:01:01.
 */
#include "profiles/time_text.h"

#include <cstdio>

std::string TimeText(double seconds) {
    long long whole = static_cast<long long>(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60,
                  whole % 60);
    return text;
}
