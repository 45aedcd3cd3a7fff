/*
 * Feeds ProgressParser chunks of converter standard-error text, each with the item's elapsed
 * milliseconds and a current tick, and checks the SourceItem fields it updates, the messages it
 * keeps for a failure reason, and its return value, which asks for the converter to be stopped.
 * Only complete status lines, ended by "\r" or "\n", change the item, and Finish() is called after
 * the last chunk wherever messages are read.
 */
#include "profiles/device_table.h"
#include "runner/progress_parser.h"

#include <gtest/gtest.h>

namespace {

// Parses chunks one after the other, a second apart.
bool Parse(ProgressParser& parser, std::initializer_list<std::string_view> chunks, SourceItem& item,
           int64_t elapsedMs = 5000) {
    // stop is or-ed after the call, so every chunk is still parsed once one has asked to stop.
    bool stop = false;
    int64_t now = 0;
    for (std::string_view chunk : chunks) {
        stop = parser.Parse(chunk, elapsedMs, now, item) || stop;
        now += 1000;
    }
    return stop;
}

TEST(ProgressParser, ReadsFramesSizeAndTimeOfStatusLines) {
    SourceItem item;
    ProgressParser parser(kDevicePsp);
    EXPECT_FALSE(Parse(
        parser, {"frame=  250 q=2.0 size=    1024kB time=10.0 bitrate= 838.9kbits/s\r"}, item));
    // 250 frames in 5000 ms give 50 frames per second.
    EXPECT_DOUBLE_EQ(item.framesPerSecond, 50.0);
    EXPECT_EQ(item.sizeKB, 1024);
    EXPECT_DOUBLE_EQ(item.currentSeconds, 10.0);
}

TEST(ProgressParser, ReadsOnlyStatusLinesWholeAndRealTimes) {
    using namespace std::string_view_literals;
    // Each item starts at 7 kB and 7 s, so an expected 7 means the parser left that field alone. A
    // split line is joined (size "1" plus "28kB" makes 128), the sentinel 10000000000.0, inf, nan
    // and negative times leave the seconds, 01:02:03.50 reads as 3600 + 120 + 3.5 = 3723.5, and
    // neither "utime=" nor a file name containing "time=" counts as status.
    struct Case {
        const char* name;
        std::vector<std::string_view> chunks;
        int size;
        double seconds;
    } cases[] = {
        {"a file name in the input's description",
         {"Input #0, avi, from '/v/time=99999.mp4':\n  Duration: 00:00:04.00\n"},
         7,
         7},
        {"a line split between two reads",
         {"frame=   25 q=2.0 size=     1", "28kB time=1.5 bitrate=  81.0kbits/s\r"},
         128,
         1.5},
        {"nothing written yet", {"frame=    0 q=0.0 size=       0kB time=10000000000.0 b\r"}, 0, 7},
        {"not finite", {"size=      5kB time=inf bitrate=\r", "size=      6kB time=nan b\r"}, 6, 7},
        {"negative", {"size=      5kB time=-1.0 bitrate=\r"}, 5, 7},
        {"hours, minutes and seconds", {"size=      5kB time=01:02:03.50 bitrate=\r"}, 5, 3723.5},
        {"the final report", {"frame=   50 q=2.0 Lsize=    1832kB time=60.0 b\n"}, 1832, 60},
        {"several lines, the last counts",
         {"size=  1kB time=4.0 b\rsize=  2kB time=5.0 b\r"},
         2,
         5},
        {"a timing line", {"bench: utime=2.345s\n"}, 7, 7},
    };
    // A fresh parser per case, so no partial line carries over between cases.
    for (const Case& c : cases) {
        SourceItem item;
        item.sizeKB = 7;
        item.currentSeconds = 7;
        ProgressParser parser(kDeviceXbox);
        for (std::string_view chunk : c.chunks)
            parser.Parse(chunk, 5000, 0, item);
        EXPECT_EQ(item.sizeKB, c.size) << c.name;
        EXPECT_DOUBLE_EQ(item.currentSeconds, c.seconds) << c.name;
    }
}

TEST(ProgressParser, KeepsTheLastMessageForTheReason) {
    SourceItem item;
    ProgressParser parser(kDevicePsp);
    // The chunk ends in a partial status line; after Finish() the last message is still the whole
    // "A>" line, prefix kept.
    parser.Parse("Input #0, avi\nA> /v/missing.avi: No such file or directory\nsize=  1kB t", 5000,
                 0, item);
    parser.Finish(5000, 0, item);
    EXPECT_EQ(parser.LastMessage(), "A> /v/missing.avi: No such file or directory");
}

// The converter's output of failed runs, as recorded (trimmed), cut into the runner's chunks:
// the reason is its first error line, not the chatter that follows it.
TEST(ProgressParser, ReasonIsTheConvertersFirstError) {
    struct Case {
        const char* name;
        std::string output;
        const char* reason;
    } cases[] = {
        {"disk full",
         "Stream mapping:\n  Stream #0.0 -> #0.0\n  Stream #0.1 -> #0.1\n"
         "frame=   89 q=2.0 size=      59kB time=2.2 bitrate= 218.1kbits/s\r"
         "frame=  189 q=2.0 size=     149kB time=5.6 bitrate= 217.8kbits/s\r"
         "A>small/M4V10001.MP4: could not write the output file: No space left on device\n"
         "frame=  299 q=2.0 Lsize=     265kB time=9.8 bitrate= 222.1kbits/s\r\n"
         "video:186kB audio:77kB global headers:0kB muxing overhead 0.737139%\n"
         "bench: utime=1.545s\n[aac @ 0x562c15ef0f80] Qavg: 285.603\n",
         "small/M4V10001.MP4: could not write the output file: No space left on device"},
        {"a PSP movie without sound",
         "Output #0, psp, to 'out4.MP4':\n"
         "  Stream #0:0: Video: mpeg4, yuv420p, 320x240 [SAR 1:1 DAR 4:3], q=2-31, 200 kb/s\n"
         "Stream mapping:\n  Stream #0.0 -> #0.0\n"
         "A>[psp @ 0x558952084800] PSP mode need one video and one audio stream\n"
         "A>Could not write header for output file #0 (incorrect codec parameters ?)\n"
         "bench: utime=0.001s\n",
         "psp: PSP mode need one video and one audio stream"},
        {"garbage",
         "[avi @ 0x5582b8336000] Format avi detected only with low score of 1, misdetection "
         "possible!\nA>garbage.avi: Unknown format\nA>Must supply at least one input file\n",
         "garbage.avi: Unknown format"},
    };
    for (const Case& c : cases) {
        SourceItem item;
        ProgressParser parser(kDevicePsp);
        // Cutting into 255-byte pieces makes lines straddle chunk boundaries.
        for (std::size_t at = 0; at < c.output.size(); at += 255)
            parser.Parse(std::string_view(c.output).substr(at, 255), 5000, 0, item);
        parser.Finish(5000, 0, item);
        // The reason is the first line starting "A>", with that mark dropped; a leading "[psp @
        // address]" tag becomes "psp: ", and lines without "A>", such as "[aac @ ...]", never
        // count.
        EXPECT_EQ(parser.FirstError(), c.reason) << c.name;
    }
}

TEST(ProgressParser, CustomDeviceStopsAtTheEndOrAfterALongStall) {
    SourceItem item;
    item.beginSeconds = 30;
    item.endSeconds = 90;
    ProgressParser atEnd(kDeviceIpod);
    // Begin 30 and end 90 leave 60 s on the converter's own clock: 59.9 keeps going, 60.0 asks to
    // stop.
    EXPECT_FALSE(Parse(atEnd, {"size=  1kB time=0.0 b\r", "size=  1kB time=59.9 b\r"}, item));
    EXPECT_TRUE(Parse(atEnd, {"size=  1kB time=60.0 b\r"}, item));
    // From 10.5 s the converter starts at 10 s: its time ends at 80 s, not 79.5 s.
    item.beginSeconds = 10.5;
    ProgressParser fromWholeSecond(kDeviceIpod);
    EXPECT_FALSE(Parse(fromWholeSecond, {"size=  1kB time=79.9 b\r"}, item));
    EXPECT_TRUE(Parse(fromWholeSecond, {"size=  1kB time=80.0 b\r"}, item));
    item.beginSeconds = 30;

    // The sentinel before the first packet is no position: it neither ends nor stalls the run.
    ProgressParser first(kDeviceIpod);
    EXPECT_FALSE(Parse(first, {"frame=    0 q=0.0 size=   0kB time=10000000000.0 b\r"}, item));

    // Slower than a fifth of real time: the same time in many reports is no stall.
    ProgressParser slow(kDeviceIpod);
    // The helper sets these four reports a second apart, at ticks 0 to 3000.
    EXPECT_FALSE(Parse(slow,
                       {"size= 1kB time=1.0 b\r", "size= 1kB time=1.0 b\r",
                        "size= 1kB time=1.0 b\r", "size= 1kB time=1.1 b\r"},
                       item));
    ProgressParser stalled(kDeviceIpod);
    // The same time first seen at tick 0 counts as stalled only once kStallMs has passed; kStallMs
    // - 1 still continues.
    EXPECT_FALSE(stalled.Parse("size= 1kB time=5.0 b\r", 5000, 0, item));
    EXPECT_FALSE(stalled.Parse("size= 1kB time=5.0 b\r", 5000, ProgressParser::kStallMs - 1, item));
    EXPECT_TRUE(stalled.Parse("size= 1kB time=5.0 b\r", 5000, ProgressParser::kStallMs, item));

    // A source whose length is unknown runs to its end.
    SourceItem whole;
    ProgressParser unknown(kDeviceIpod);
    EXPECT_FALSE(Parse(unknown, {"size= 1kB time=0.5 b\r", "size= 1kB time=9.0 b\r"}, whole));
}

TEST(ProgressParser, CustomDeviceShowsSecondsPerSecond) {
    SourceItem item;
    item.endSeconds = 600;
    ProgressParser parser(kDeviceIpod);
    // For this device the rate field holds media seconds per real second: 20 s in 4000 ms gives
    // 5.0, not 900 / 4 = 225 frames per second.
    Parse(parser, {"frame=  900 q=2.0 size=     100kB time=20.0 bitrate=\r"}, item, 4000);
    EXPECT_DOUBLE_EQ(item.framesPerSecond, 5.0);
    EXPECT_DOUBLE_EQ(item.currentSeconds, 20.0);
}

} // namespace
