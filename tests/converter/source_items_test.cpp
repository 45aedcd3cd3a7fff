/*
 * Tests NewSourceItem, which names an item after its file name minus the last extension and marks
 * .rmvb and .rmx files for an intermediate pass. It also tests DrawFileNumber, which draws a
 * number from the given second and steps past numbers a callback reports as taken.
 */
#include "converter/source_items.h"

#include <gtest/gtest.h>

namespace {

TEST(SourceItems, NamesAndTwoPassFollowTheFileName) {
    struct Case {
        const char* path;
        const char* name;
        int twoPass;
    } cases[] = {
        {"/v/holiday.part1.rmvb", "holiday.part1", 1},
        {"/v/farm.avi", "farm", 0},
        {"/v/clip.rmx", "clip", 1},
        {"/v/rm.dir/clip.avi", "clip", 0},
        {"/v/noext", "noext", 0},
    };
    for (const Case& c : cases) {
        SourceItem item = NewSourceItem(c.path, 42.5, 12000);
        EXPECT_EQ(item.outputName, c.name) << c.path;
        EXPECT_EQ(item.title, c.name) << c.path;
        EXPECT_EQ(item.needsIntermediate, c.twoPass) << c.path;
        EXPECT_EQ(item.endSeconds, 42.5);
        EXPECT_TRUE(item.checked);
    }
}

TEST(SourceItems, FileNumbersAreDrawnFromTheSecondAndKeptApart) {
    std::time_t now = 1700000000;
    int first = DrawFileNumber(now, nullptr);
    EXPECT_GE(first, 10000);
    EXPECT_LE(first, 21000);
    EXPECT_EQ(DrawFileNumber(now, nullptr), first); // the same second draws the same number
    // first and first + 1 are taken, so the draw steps on to first + 2.
    int second = DrawFileNumber(now, [&](int n) { return n == first || n == first + 1; });
    EXPECT_EQ(second, first + 2);
}

} // namespace
