#include "ripper/progress_figures.h"

#include <gtest/gtest.h>

namespace {

struct FiguresCase {
    int64_t frames;
    int64_t total;
    int64_t elapsedMs;
    int bar;
    const char* text;
};

TEST(ProgressFigures, BarAndTextFromFramesAndElapsedTime) {
    const FiguresCase cases[] = {
        // 25 % after 1 minute 40 seconds: 300 s to go, shown as 0.85 of it.
        {750, 3000, 100'000, 25, "Remain: 00:04:15; Finished: 25.00%"},
        // The first report of a row: nothing handled yet, within the first second.
        {0, 3000, 400, 0, "Remain: 00:00:00; Finished: 0.10%"},
        // Nothing handled after 10 s: the fraction's floor gives a long estimate.
        {0, 3000, 10'999, 0, "Remain: 02:21:31; Finished: 0.10%"},
        {1500, 3000, 60'000, 50, "Remain: 00:00:51; Finished: 50.00%"},
        {29, 100, 5'000, 29, "Remain: 00:00:10; Finished: 29.00%"},
        {3000, 3000, 120'000, 100, "Remain: 00:00:00; Finished: 100.00%"},
        // The engine counts past the row's total ("frame 60 of 59").
        {60, 59, 30'000, 100, "Remain: 00:00:00; Finished: 100.00%"},
        // Figures that cannot arise from a row, still without a division by zero.
        {10, 0, 5'000, 0, "Remain: 01:10:45; Finished: 0.10%"},
        {-5, 100, -2'000, 0, "Remain: 00:00:00; Finished: 0.10%"},
    };
    for (const FiguresCase& c : cases) {
        ProgressFigures figures = ProgressFiguresFor(c.frames, c.total, c.elapsedMs);
        EXPECT_EQ(figures.barPosition, c.bar) << c.frames << " of " << c.total;
        EXPECT_EQ(figures.text, c.text) << c.frames << " of " << c.total;
    }
}

} // namespace
