/*
 * Formats seconds as hours, minutes and seconds, e.g. 3725.9 gives "01:02:05".
 */
#include "platform/time_text.h"

#include "platform/format_text.h"

std::string TimeText(double seconds) {
    long long whole = static_cast<long long>(seconds);
    return FormatText("%02lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60, whole % 60);
}
