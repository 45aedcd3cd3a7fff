/*
 * Tests ProgressText, which turns a source item's status and numbers into a progress cell's text
 * and bar position, and OutputText, which names the file that a device's conversion writes.
 */
#include "converter/progress_text.h"
#include "profiles/device_table.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressText, ShowsTheItemsState) {
    // Each case gives the item's status fields and what the cell must show. Wherever the text
    // carries no percentage, the expected bar is -1.
    struct Case {
        int status;
        int finished;
        int needsIntermediate;
        double current;
        int sizeKB;
        const char* text;
        int bar;
    } cases[] = {
        {kStatusIdle, 0, 0, 0, 0, "", -1},
        {kStatusConverting, 0, 0, 0, 100, "", -1}, // nothing until time and size are known
        {kStatusConverting, 0, 0, 30, 0, "", -1},
        {kStatusConverting, 0, 0, 30, 2048, "00:00:30    2.00MB    12.50Frames/s      %25 ", 25},
        {kStatusConverting, 0, 0, 119, 1024, "00:01:59    1.00MB    12.50Frames/s      %100 ", 100},
        {kStatusConverting, 0, 1, 30, 512, "00:00:30    0.50MB    12.50Frames/s      %62 ", 62},
        {kStatusExporting, 0, 0, 0, 0, "Exporting", -1},
        {kStatusChanging, 0, 0, 0, 0, "Changeing", -1},
        {kStatusMuxingPmp, 0, 0, 0, 0, "Muxing to PMP files", -1},
        {kStatusCanceled, 0, 0, 0, 0, "Canceled", -1},
        {kStatusCanceled, 1, 0, 0, 0, " Finished ", -1},
        {kStatusFirstPass, 0, 1, 0, 0, " 20.00%    Remain Time:00:01:10", 20},
        {kStatusFirstPass, 0, 0, 0, 0, "", -1},
    };
    for (const Case& c : cases) {
        SourceItem item;
        // The range is 120 s long, so 30 s converted shows 25 %. With an intermediate file the
        // conversion counts as the second half: 50 + 25 / 2 = 62. The first pass is the first
        // half, so its 40 % shows as 20.
        item.beginSeconds = 10;
        item.endSeconds = 130;
        item.framesPerSecond = 12.5;
        item.status = c.status;
        item.finished = c.finished;
        item.needsIntermediate = c.needsIntermediate;
        item.currentSeconds = c.current;
        // The size is shown in megabytes: 2048 KB gives 2.00MB and 512 KB gives 0.50MB.
        item.sizeKB = c.sizeKB;
        item.firstPassPercent = 40;
        item.firstPassRemaining = 10.7;
        ProgressCell cell = ProgressText(item);
        EXPECT_EQ(cell.text, c.text) << c.status << " " << c.current;
        EXPECT_EQ(cell.barPosition, c.bar) << c.status << " " << c.current;
    }
}

// Time and size are known but the range is left empty, and the bar must stay at 0.
TEST(ProgressText, EmptyRangeStaysAtZeroPercent) {
    SourceItem item;
    item.status = kStatusConverting;
    item.currentSeconds = 5;
    item.sizeKB = 10;
    EXPECT_EQ(ProgressText(item).barPosition, 0);
}

TEST(OutputText, NamesTheDevicesFile) {
    SourceItem item;
    item.outputName = "holiday";
    // The PSP's names take their prefix from the list position and the file number padded to five
    // digits, so 4242 becomes 04242. The other devices use outputName with their own extension.
    item.fileNumber = 4242;
    struct Case {
        int device;
        int type;
        int position;
        const char* name;
    } cases[] = {
        {kDeviceIpod, 0, 0, "holiday.mp4"},          {kDevicePsp, 0, 15, "M4V04242.MP4"},
        {kDevicePsp, 0, 16, "MAQ04242.MP4"},         {kDevice3gp, kType3gpAmr, 0, "holiday.3gp"},
        {kDevice3gp, kType3gpAac, 0, "holiday.3gp"}, {kDevice3gp, kType3gp2Aac, 0, "holiday.3g2"},
        {kDeviceXbox, 0, 0, "holiday.mpg"},          {kDevicePocketPc, 0, 0, "holiday.avi"},
        {kDevicePmp, 0, 0, "holiday.pmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputText(item, c.device, c.type, c.position), c.name);
}

} // namespace
