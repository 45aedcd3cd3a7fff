/*
 * Checks two functions. ApplyDeviceLimits edits a split dravik-engine command in place for a
 * device and for the facts read from the source. CheckDeviceLimits describes why a written file
 * does not fit a device, and returns an empty string when it does. Each table case names the rule
 * it shows, and Split turns both the input and the expected text into words.
 */
#include "profiles/device_limits.h"
#include "profiles/device_table.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Splits on single spaces only, with no quoting. The space appended to the text flushes the last
// word, and runs of spaces give no empty words.
Args Split(const std::string& text) {
    Args args;
    std::string word;
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            args.push_back(word);
            word.clear();
        }
    }
    return args;
}

// Each command is filled for a device and a source, and must come out as expected.
TEST(DeviceLimits, CommandsAreKeptWithinWhatTheDevicePlays) {
    // The third SourceFacts field says whether the source has sound, and the fourth is its frame
    // rate; rate() varies only the frame rate.
    const SourceFacts sound{true, true, true, 25};
    auto rate = [](double fps) { return SourceFacts{true, true, true, fps}; };
    // A 60 fps source on kDeviceIpod gets "-r 30.000", half its rate, and 60000/1001 is halved
    // exactly to "30000/1001". On kDevicePsp, 50 fps becomes 25.000 and replaces the output-side
    // "-r 60", while the "-r 50" before "-i" stays. The buffer is held to a quarter second at
    // maxrate, read as kilobytes: 768 kbit/s × 0.25 s = 192 kbit = 24 kB, so 244 becomes 24, just
    // as 4000 gives 125. Commands that copy streams, drop sound with "-an" or run another program
    // are left alone.
    struct Case {
        const char* name;
        int device;
        SourceFacts source;
        const char* command;
        const char* expected;
    } cases[] = {
        {"60 fps halved", kDeviceIpod, rate(60), "dravik-engine -i in -vcodec mpeg4 out",
         "dravik-engine -i in -vcodec mpeg4 -r 30.000 -maxrate 8000 -bufsize 224 out"},
        {"59.94 fps halved exactly", kDeviceIpod, rate(60000.0 / 1001),
         "dravik-engine -i in -vcodec mpeg4 -vlevel 4 out",
         "dravik-engine -i in -vcodec mpeg4 -vlevel 4 -r 30000/1001 -maxrate 4000 -bufsize 125 "
         "out"},
        {"a rate the device plays stays", kDeviceIpod, rate(25),
         "dravik-engine -i in -vcodec mpeg4 -maxrate 900 -bufsize 10 out",
         "dravik-engine -i in -vcodec mpeg4 -maxrate 900 -bufsize 10 out"},
        {"a rate above the ceiling is lowered", kDevicePsp, rate(50),
         "dravik-engine -r 50 -i in -vcodec mpeg4 -r 60 -maxrate 900 -bufsize 10 out",
         "dravik-engine -r 50 -i in -vcodec mpeg4 -r 25.000 -maxrate 900 -bufsize 10 out"},
        {"H.263 keeps level 10's 64 kbps", kDevice3gp, sound,
         "dravik-engine -i in -vcodec h263 -b 96 out",
         "dravik-engine -i in -vcodec h263 -b 64 -maxrate 64 -bufsize 2 out"},
        {"a buffer beyond a quarter second is cut", kDeviceIpod, sound,
         "dravik-engine -i in -vcodec libx264 -vlevel 13 -maxrate 768 -bufsize 244 out",
         "dravik-engine -i in -vcodec libx264 -vlevel 13 -maxrate 768 -bufsize 24 out"},
        {"H.264 without a level picks its own", kDevicePsp, sound,
         "dravik-engine -i in -vcodec libx264 out", "dravik-engine -i in -vcodec libx264 out"},
        {"silence where the device needs sound", kDevicePmp, SourceFacts{true, true, false, 25},
         "dravik-engine -i in -vcodec mpeg4 -maxrate 900 -bufsize 10 out",
         "dravik-engine -i in -vcodec mpeg4 -maxrate 900 -bufsize 10 -silentaudio out"},
        {"no silence where sound is not needed", kDeviceXbox, SourceFacts{true, true, false, 25},
         "dravik-engine -i in -vcodec mpeg2video -maxrate 900 -bufsize 10 out",
         "dravik-engine -i in -vcodec mpeg2video -maxrate 900 -bufsize 10 out"},
        {"none where the command drops sound", kDevicePsp, SourceFacts{true, true, false, 25},
         "dravik-engine -i in -an -vcodec libx264 out",
         "dravik-engine -i in -an -vcodec libx264 out"},
        {"none for an unread source", kDevicePsp, SourceFacts{},
         "dravik-engine -i in -vcodec libx264 out", "dravik-engine -i in -vcodec libx264 out"},
        {"copies and thumbnails stay", kDevicePsp, rate(60),
         "dravik-engine -i in -vcodec copy -acodec copy out",
         "dravik-engine -i in -vcodec copy -acodec copy out"},
        {"other programs stay", kDevicePmp, rate(60), "pmp-mux -vcodec a b out",
         "pmp-mux -vcodec a b out"},
    };
    for (const Case& c : cases) {
        Args command = Split(c.command);
        ApplyDeviceLimits(command, c.device, c.source);
        EXPECT_EQ(command, Split(c.expected)) << c.name;
    }
}

// After its two flags, OutputFacts carries the frame rate, width, height, pixel format and sound
// codec; the second flag marks a sound track. A fitting file gives an empty string, and each
// failing file must mention its fault, which is checked by substring.
TEST(DeviceLimits, WrittenFilesAreCheckedAgainstTheDevice) {
    OutputFacts good{true, true, 29.97, 480, 272, "yuv420p", "aac"};
    EXPECT_EQ(CheckDeviceLimits(good, kDevicePsp), "");
    struct Case {
        OutputFacts facts;
        const char* reason;
    } cases[] = {
        {{true, true, 60, 480, 272, "yuv420p", "aac"}, "60.00 pictures per second"},
        {{true, true, 25, 1920, 1080, "yuv420p", "aac"}, "pictures of 1920x1080"},
        {{true, true, 25, 480, 272, "yuv422p", "aac"}, "coded as yuv422p"},
        {{true, false, 25, 480, 272, "yuv420p", ""}, "no sound track"},
        {{true, true, 25, 480, 272, "yuv420p", "mp2"}, "mp2 sound"},
    };
    for (const Case& c : cases)
        EXPECT_NE(CheckDeviceLimits(c.facts, kDevicePsp).find(c.reason), std::string::npos)
            << c.reason;
    // The 3GP device accepts a file with no sound track, whereas kDevicePsp reports "no sound
    // track" for one.
    EXPECT_EQ(CheckDeviceLimits({true, false, 25, 176, 144, "yuv420p", ""}, kDevice3gp), "");
}

} // namespace
