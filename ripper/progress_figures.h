// What the progress window shows for a row: the bar position and the figures text, from the
// frames the engine has handled, the row's frame total and the time since the row started.
#pragma once

#include <cstdint>
#include <string>

struct ProgressFigures {
    int barPosition = 0; // 0 to 100
    std::string text;    // "Remain: 00:04:15; Finished: 25.00%"
};

// The remaining time is the estimate from the pace so far, times 0.85. The engine may count
// a frame or two past the row's total: the fraction stops at 1, so the bar never passes 100
// and the remaining time never goes below 0.
ProgressFigures ProgressFiguresFor(int64_t framesDone, int64_t frameTotal, int64_t elapsedMs);
