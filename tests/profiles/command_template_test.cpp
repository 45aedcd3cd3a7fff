/*
 * Checks how command templates become argument lists. SplitCommandLine and JoinCommandLine follow
 * Windows quoting and must round-trip each other. ExpandCommand fills the item and context
 * variables, and FillCustomCommand also fills the setting variables from CustomSettings. The
 * Expansion fixture holds one SourceItem, one ExpansionContext and default settings, and each test
 * changes these before expanding. BuildCustomCommand is checked last, against a profile file
 * written to disk. Expansion works on words that are already split, and the tests expect a filled
 * value never to add, remove or split an argument.
 */
#include "profiles/command_template.h"
#include "profiles/device_table.h"
#include "tests/profiles/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Args = std::vector<std::string>;

// The cases trace the rules one by one. Runs of spaces and tabs separate words. A quote pair
// groups "a b" and may sit inside a word, as in c"d e"f. An empty pair gives an empty word, and a
// doubled quote inside quotes is a literal quote. Two backslashes before a quote give one
// backslash and still open the quote, while one backslash before a quote gives a literal quote.
// Backslashes not followed by a quote stay as they are.
TEST(SplitCommandLine, FollowsWindowsQuoting) {
    struct Case {
        const char* line;
        Args words;
    } cases[] = {
        {"  a  b\tc ", {"a", "b", "c"}},     {"tool \"a b\" c\"d e\"f", {"tool", "a b", "cd ef"}},
        {"x \"\" y", {"x", "", "y"}},        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\\\\\"b c\"", {"a\\b c"}},        {"a\\\"b", {"a\"b"}},
        {"c:\\dir\\ x", {"c:\\dir\\", "x"}}, {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

// The words include an empty one, embedded quotes, a trailing backslash and a backslash before a
// quote. Joining must quote and escape each such word so that splitting restores it exactly.
TEST(JoinCommandLine, SplitsBackToTheSameWords) {
    Args args{"tool", "a b", "", "say \"hi\"", "c:\\dir\\", "x\\\"y"};
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(args)), args);
}

// Baseline item and context shared by every Expansion test; each test changes only the fields it
// studies. Expand fills only the item and context variables, while Custom also fills the setting
// ones.
class Expansion : public testing::Test {
protected:
    Expansion() {
        item.sourcePath = "/videos/clip.avi";
        item.outputName = item.title = "clip";
        item.beginSeconds = 3725.4; // 1 h 2 min 5.4 s
        item.endSeconds = 3785.0;   // 59.6 s later
        item.fileNumber = 12345;
        context.outputDir = "/out/";
        context.device = kDevicePsp;
        context.listPosition = 0;
        // These are struct tm fields, which count years from 1900 and months from zero; that is
        // how 126 and 0 become the year and month in the expected timestamp.
        context.now.tm_year = 126;
        context.now.tm_mon = 0;
        context.now.tm_mday = 2;
        context.now.tm_hour = 3;
        context.now.tm_min = 4;
        context.now.tm_sec = 5;
    }
    Args Expand(const char* commandTemplate) {
        return ExpandCommand(commandTemplate, item, context);
    }
    Args Custom(const char* commandTemplate) {
        return FillCustomCommand(commandTemplate, item, context, settings);
    }

    SourceItem item;
    ExpansionContext context;
    CustomSettings settings = CustomSettings::Defaults();
};

// $START is 3725.4 cut to 3725 s, written 01:02:05. $LENGTH is 3785 − 3725 = 60 s, written
// 00:01:00 with no fraction because it is whole. For kDevicePsp at list position 0, $OUTPUT_FILE
// is M4V followed by the file number in five digits. Quotes in the template only group words and
// never reach the arguments.
TEST_F(Expansion, FillsEveryVariable) {
    EXPECT_EQ(Expand("tool -ss $START -t $LENGTH -i \"$INPUT_FILE\" -title $TITLE "
                     "-timestamp \"$TIMESTAMP\" \"$OUTPUT_DIR$OUTPUT_FILE.MP4\""),
              (Args{"tool", "-ss", "01:02:05", "-t", "00:01:00", "-i", "/videos/clip.avi", "-title",
                    "clip", "-timestamp", "2026-01-02 03:04:05", "/out/M4V12345.MP4"}));
}

// The start is cut to the second before it; the length reaches the range's end from there,
// rounded up to a whole picture of the source.
TEST_F(Expansion, LengthReachesTheEndOfTheRangeFromTheStart) {
    // With frameRate 0 there is no rounding: a start of 10.9 is cut to 10, so the length is 10.2
    // s. At 25 fps, 10.01 s is 250.25 pictures, rounded up to 251, which gives 10.04 s. At
    // 30000/1001, 1.935267 s is a hair over 58 pictures and rounds up to 59, which is 1.96863 s,
    // shown cut to the millisecond as 1.968. The last case shows that hours are not held to two
    // digits.
    struct Case {
        double begin, end, frameRate;
        Args expected;
    } cases[] = {
        {10.9, 20.2, 0, {"00:00:10", "00:00:10.200"}},
        {0, 10.01, 30000.0 / 1001, {"00:00:00", "00:00:10.010"}}, // 300 pictures
        {0, 10.01, 25, {"00:00:00", "00:00:10.040"}},
        {0, 1.935267, 30000.0 / 1001, {"00:00:00", "00:00:01.968"}}, // 59 pictures, no 60th
        {0, 100 * 3600 + 1, 25, {"00:00:00", "100:00:01"}},
    };
    for (const Case& c : cases) {
        item.beginSeconds = c.begin;
        item.endSeconds = c.end;
        context.frameRate = c.frameRate;
        EXPECT_EQ(Expand("$START $LENGTH"), c.expected) << c.end;
    }
}

// listPosition counts from zero, so position 16 is the seventeenth profile, where kDevicePsp names
// switch from M4V to MAQ. Other devices use outputName and ignore the position.
TEST_F(Expansion, PspNamesSwitchToMaqAtTheSeventeenthProfile) {
    item.fileNumber = 987;
    struct Case {
        int device;
        int position;
        const char* name;
    } cases[] = {
        {kDevicePsp, 15, "M4V00987"}, {kDevicePsp, 16, "MAQ00987"}, {kDevicePsp, 30, "MAQ00987"},
        {kDeviceXbox, 16, "clip"},    {kDevice3gp, 0, "clip"},
    };
    for (const Case& c : cases) {
        context.device = c.device;
        context.listPosition = c.position;
        EXPECT_EQ(Expand("$OUTPUT_FILE"), Args{c.name}) << c.device << " " << c.position;
    }
}

// With needsIntermediate set, $INPUT_FILE becomes intermediatePath and both times are blank.
// ExpandCommand drops the "-ss" and "-t" written before them. In custom templates $START and
// $LENGTH carry their own option names, so they simply vanish, even when glued to another
// variable.
TEST_F(Expansion, TwoPassItemReadsTheIntermediateAndDropsItsRange) {
    item.needsIntermediate = 1;
    item.intermediatePath = "/app/_12345.avi";
    Args expected{"tool", "-i", "/app/_12345.avi", "-y", "out"};
    EXPECT_EQ(Expand("tool -ss $START -i $INPUT_FILE -t $LENGTH -y out"), expected);
    EXPECT_EQ(Custom("tool $START -i $INPUT_FILE $LENGTH -y out"), expected);
    EXPECT_EQ(Custom("tool -i $INPUT_FILE$START$LENGTH -y out"), expected);
}

// Only a "-ss" or "-t" directly before a blank time goes: "-an" before $START stays, and so does
// "-y" before "-t". A blank setting such as $FRAMERATE drops out as a word and takes no neighbour
// with it.
TEST_F(Expansion, OnlyTheTimeOptionGoesWithABlankTime) {
    item.needsIntermediate = 1;
    item.intermediatePath = "/app/_1.avi";
    settings.choice[2] = 0; // "Same As Input File": $FRAMERATE is blank
    EXPECT_EQ(Expand("tool -an $START -y -t $LENGTH out"), (Args{"tool", "-an", "-y", "out"}));
    EXPECT_EQ(Custom("tool -y $START -i x $LENGTH -an $FRAMERATE out"),
              (Args{"tool", "-y", "-i", "x", "-an", "out"}));
}

// A begin and end of 0 mean the length is unknown. $START still reads 00:00:00, but $LENGTH is
// blank and its "-t" goes, so the whole source is converted.
TEST_F(Expansion, SourceOfUnknownLengthIsConvertedWhole) {
    item.beginSeconds = 0;
    item.endSeconds = 0;
    EXPECT_EQ(Expand("tool -ss $START -t $LENGTH out"), (Args{"tool", "-ss", "00:00:00", "out"}));
    EXPECT_EQ(Custom("tool $START $LENGTH out"), (Args{"tool", "-ss", "00:00:00", "out"}));
}

// Variable names match only in upper case. Setting variables are left for FillCustomCommand to
// fill, and a lone "$" stays literal.
TEST_F(Expansion, LeavesUnknownAndSettingVariablesAlone) {
    EXPECT_EQ(Expand("$SIZE $VCODEC $start $NOPE $ $"),
              (Args{"$SIZE", "$VCODEC", "$start", "$NOPE", "$", "$"}));
}

// Every occurrence is replaced, including several inside one word.
TEST_F(Expansion, ReplacesRepeatedVariables) {
    EXPECT_EQ(Expand("$TITLE-$TITLE $OUTPUT_DIR$TITLE/$TITLE"),
              (Args{"clip-clip", "/out/clip/clip"}));
}

// Each name goes into the path, the title and the output name. Quotes, shell characters,
// option-like text and variable names inside a value stay within one argument and are not expanded
// again. An empty name still gives an empty argument, so the words after it keep their places.
TEST_F(Expansion, FileNamesCannotAddOrSplitArguments) {
    const char* names[] = {
        "a \"b\" c",      "x\"; rm -rf ~; \"", "$(touch pwned)",    "`id`", "a|b & c > d",
        "-i /etc/passwd", "x\\\" y",           "$TITLE$OUTPUT_DIR", "",     "  ",
    };
    for (const char* name : names) {
        item.sourcePath = std::string("/v/") + name;
        item.title = item.outputName = name;
        context.device = kDeviceXbox;
        EXPECT_EQ(Expand("tool -i \"$INPUT_FILE\" -title $TITLE \"$OUTPUT_DIR$OUTPUT_FILE.mpg\""),
                  (Args{"tool", "-i", item.sourcePath, "-title", name,
                        std::string("/out/") + name + ".mpg"}))
            << name;
    }
}

// These are the default settings. $VCODEC fills a whole run of options, and $START and $LENGTH
// bring "-ss" and "-t" with them. Settings whose default is blank, here $FRAMERATE and
// $AUDIOSAMPLE, leave no word at all.
TEST_F(Expansion, CustomCommandCarriesOptionNamesAndSettings) {
    EXPECT_EQ(Custom("tool $START -i \"$INPUT_FILE\" $LENGTH $VCODEC -s $SIZE $FRAMERATE "
                     "-b $VIDEOBITRATE -aspect $ASPECT -ac $CHANNEL -ab $AUDIOBITRATE "
                     "$AUDIOSAMPLE -vol $VOLUME \"$OUTPUT_DIR$OUTPUT_FILE.mp4\""),
              (Args{"tool",
                    "-ss",
                    "01:02:05",
                    "-i",
                    "/videos/clip.avi",
                    "-t",
                    "00:01:00",
                    "-vcodec",
                    "libx264",
                    "-vprofile",
                    "66",
                    "-coder",
                    "0",
                    "-vlevel",
                    "13",
                    "-maxrate",
                    "768",
                    "-bufsize",
                    "244",
                    "-g",
                    "250",
                    "-s",
                    "320x240",
                    "-b",
                    "640",
                    "-aspect",
                    "4:3",
                    "-ac",
                    "2",
                    "-ab",
                    "64",
                    "-vol",
                    "100",
                    "/out/clip.mp4"}));
}

// Each entry of choice picks the value of one setting variable, taken in the order this template
// lists them. For example, choice[2] = 3 gives "-r 29.97" for $FRAMERATE, and choice[7] = 1 gives
// "-ar 24000" for $AUDIOSAMPLE.
TEST_F(Expansion, SettingChoicesInsertTheirValues) {
    settings.choice = {0, 8, 3, 8, 1, 0, 5, 1, 7};
    EXPECT_EQ(Custom("$VCODEC $SIZE $FRAMERATE $VIDEOBITRATE $ASPECT $CHANNEL $AUDIOBITRATE "
                     "$AUDIOSAMPLE $VOLUME"),
              (Args{"-vcodec", "mpeg4", "-vprofile", "0", "-vlevel", "4", "480x160", "-r", "29.97",
                    "1500", "16:9", "1", "128", "-ar", "24000", "400"}));
}

TEST_F(Expansion, OtherCustomProfilesKeepSettingVariables) {
    std::string toolDir =
        std::filesystem::path(WriteIniFile("iPod_Profile.ini",
                                           "[Info]\nDefaultProfile=0\n"
                                           "[profile0]\nTitle=Custom\nCommand0=t -s $SIZE\n"
                                           "[profile1]\nTitle=One\nCommand0=u\n"
                                           "[profile2]\nTitle=Two\nCommand0=v -s $SIZE $START\n"))
            .parent_path()
            .string() +
        "/";
    // The reader is given no path, yet the results below come from the file, so BuildCustomCommand
    // loads iPod_Profile.ini from toolDir itself.
    CIniReader reader;
    // settings.profile picks the profile section by its number. Profile 2 gets $START filled but
    // keeps $SIZE literal. Profile 0, the file's DefaultProfile, has its $SIZE filled. Profile 7
    // does not exist and yields no arguments.
    settings.profile = 2;
    EXPECT_EQ(BuildCustomCommand(reader, toolDir, item, context, settings),
              (Args{"v", "-s", "$SIZE", "-ss", "01:02:05"}));
    settings.profile = 0;
    EXPECT_EQ(BuildCustomCommand(reader, toolDir, item, context, settings),
              (Args{"t", "-s", "320x240"}));
    settings.profile = 7;
    EXPECT_TRUE(BuildCustomCommand(reader, toolDir, item, context, settings).empty());
}

} // namespace
