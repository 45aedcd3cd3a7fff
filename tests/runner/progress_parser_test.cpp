#include "profiles/device_table.h"
#include "runner/progress_parser.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressParser, ReadsFramesSizeAndTime) {
    SourceItem item;
    bool stop =
        ParseProgressChunk("frame=  250 q=2.0 size=    1024kB time=10.0 bitrate= 838.9kbits/s\r",
                           kDevicePsp, 5000, item);
    EXPECT_FALSE(stop);
    EXPECT_DOUBLE_EQ(item.framesPerSecond, 50.0);
    EXPECT_EQ(item.sizeKB, 1024);
    EXPECT_DOUBLE_EQ(item.currentSeconds, 10.0);
}

TEST(ProgressParser, SkipsKeysTooCloseToTheChunkEnd) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view chunk;
        double fps;
        int size;
        double seconds;
    } cases[] = {
        {"frame=  25"sv, 7, 7, 7},                     // 10 characters from "frame="
        {"frame=  250 "sv, 50, 7, 7},                  // 12: read
        {"xx size=    10"sv, 7, 7, 7},                 // 9 from "size="
        {"size=     512kB"sv, 7, 512, 7},              // 15: read
        {"time=1.5"sv, 7, 7, 7},                       // 8 from "time="
        {"time=12.5 "sv, 7, 7, 12.5},                  // 10: read
        {"time=3.0 b\0time=9.0 bitrate"sv, 7, 7, 3.0}, // nothing after a NUL counts
        {"x\0time=9.0 bitrate"sv, 7, 7, 7},
        {"time=1:02:03.5 bitrate"sv, 7, 7, 1},                 // hours only
        {"bitrate=   1.0 \rframe=  250 q="sv, 50, 7, 7},       // a later line's keys count
        {"q=2.0 Lsize=    1832kB time=60.0 b"sv, 7, 1832, 60}, // the final report
        {"bench: utime=2.345s\n"sv, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SourceItem item;
        item.framesPerSecond = item.sizeKB = item.currentSeconds = 7;
        ParseProgressChunk(c.chunk, kDeviceXbox, 5000, item);
        EXPECT_DOUBLE_EQ(item.framesPerSecond, c.fps) << c.chunk;
        EXPECT_EQ(item.sizeKB, c.size) << c.chunk;
        EXPECT_DOUBLE_EQ(item.currentSeconds, c.seconds) << c.chunk;
    }
}

TEST(ProgressParser, FirstOccurrenceOfAKeyCounts) {
    SourceItem item;
    ParseProgressChunk("time=4.0 bitrate=1\rframe=  100 q=1 size=  10kB time=5.0 bitrate=2",
                       kDevicePsp, 1000, item);
    EXPECT_DOUBLE_EQ(item.currentSeconds, 4.0);
}

TEST(ProgressParser, CustomDeviceStopsOnTheEndOrAStall) {
    struct Case {
        double previous;
        const char* chunk;
        bool stop;
    } cases[] = {
        {10.0, "time=20.0 bitrate", false},
        {20.0, "time=20.0 bitrate", true}, // no longer advancing
        {50.0, "time=60.0 bitrate", true}, // the range's length reached
        {0.0, "time=0.0 bitrate=", false}, // still filling the encoder's delay
        {10.0, "frame=  100 q=2.0 size=", false},
    };
    for (const Case& c : cases) {
        SourceItem item;
        item.beginSeconds = 30;
        item.endSeconds = 90;
        item.currentSeconds = c.previous;
        EXPECT_EQ(ParseProgressChunk(c.chunk, kDeviceIpod, 4000, item), c.stop) << c.chunk;
    }
}

TEST(ProgressParser, CustomDeviceShowsSecondsPerSecond) {
    SourceItem item;
    item.endSeconds = 600;
    ParseProgressChunk("frame=  900 q=2.0 size=     100kB time=20.0 bitrate=", kDeviceIpod, 4000,
                       item);
    EXPECT_DOUBLE_EQ(item.framesPerSecond, 5.0);
    EXPECT_DOUBLE_EQ(item.currentSeconds, 20.0);
}

} // namespace
