/*
 * Turns frame counts and elapsed time into the progress bar position and the
 * remaining-and-finished text. The fraction is held between 0.001 and 1, and elapsed time has a
 * floor of 0.001 s, so elapsed / fraction never divides by zero.
 */
#include "ripper/progress_figures.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include "platform/time_text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kSmallestFraction = 0.001;
constexpr double kShortestElapsed = 0.001; // seconds, during the row's first second
constexpr double kRemainingFactor = 0.85;

double doneFraction(int64_t framesDone, int64_t frameTotal) {
    if (frameTotal <= 0)
        return kSmallestFraction;
    double fraction = static_cast<double>(framesDone) / static_cast<double>(frameTotal);
    return std::clamp(fraction, kSmallestFraction, 1.0);
}

// Whole seconds since the row started.
double elapsedSeconds(int64_t elapsedMs) {
    int64_t seconds = std::max<int64_t>(elapsedMs, 0) / 1000;
    // 1500 ms gives 1 s; the first second counts as 0.001 s, so early estimates stay near zero.
    return seconds == 0 ? kShortestElapsed : static_cast<double>(seconds);
}

// The whole percent, counted in frames so that 29 of 100 shows 29, not 28.99... cut to 28.
int barPosition(int64_t framesDone, int64_t frameTotal) {
    if (frameTotal <= 0)
        return 0;
    // Integer arithmetic: 29 * 100 / 100 is exactly 29.
    return static_cast<int>(std::clamp<int64_t>(framesDone * 100 / frameTotal, 0, 100));
}

} // namespace

ProgressFigures ProgressFiguresFor(int64_t framesDone, int64_t frameTotal, int64_t elapsedMs) {
    double fraction = doneFraction(framesDone, frameTotal);
    double elapsed = elapsedSeconds(elapsedMs);
    // 250 of 1000 frames after 60 s gives fraction 0.25 and a total of 240 s; the remaining time
    // is (240 - 60) * 0.85 = 153 s.
    auto estimatedTotal = static_cast<int64_t>(elapsed / fraction);
    auto remaining =
        static_cast<int64_t>((static_cast<double>(estimatedTotal) - elapsed) * kRemainingFactor);

    ProgressFigures figures;
    figures.barPosition = barPosition(framesDone, frameTotal);
    figures.text = FormatText(
        Translate("ProgressFigures", "Remain: %s; Finished: %.2f%%").c_str(),
        TimeText(static_cast<double>(std::max<int64_t>(remaining, 0))).c_str(), fraction * 100);
    return figures;
}
