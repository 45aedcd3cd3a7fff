/*
 * Checks the rip command's argument parsing: ParseRipArguments turns a word list into a
 * RipRequest, or gives nothing and fills the error text, and ParseTimeText reads a single time
 * value. The first test walks through accepted forms, with options before or after the disc path,
 * and then a table of refused lists, each of which must give no request and a non-empty error. The
 * second test checks time text, where every invalid form must give an empty optional.
 */
#include "ripper/rip_command.h"

#include <gtest/gtest.h>

TEST(RipCommand, ParsesTheSelectionAndRefusesBadArguments) {
    std::string error;
    // All calls share one error string, so the loop below clears it before each bad list;
    // otherwise a message left by an earlier refused list would pass the non-empty check on its
    // own.
    auto parse = [&](std::vector<std::string> arguments) {
        return ParseRipArguments(arguments, &error);
    };
    std::optional<RipRequest> request = parse({"/disc", "--out", "movies"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->disc, "/disc");
    EXPECT_EQ(request->out, "movies");
    // With no --title, --chapter or --all given, the scope falls back to Longest.
    EXPECT_EQ(request->scope, RipRequest::Scope::Longest);

    // --chapter takes title.chapter, so "1.2" gives title 1 and chapter 2, and the preset given by
    // name is expected as number 5.
    request = parse({"--chapter", "1.2", "--out", "o", "d", "--preset", "Superb"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->scope, RipRequest::Scope::Chapter);
    EXPECT_EQ(request->title, 1);
    EXPECT_EQ(request->chapter, 2);
    EXPECT_EQ(request->preset, 5);
    EXPECT_EQ(parse({"d", "--out", "o", "--title", "3"})->title, 3);
    EXPECT_EQ(parse({"d", "--all", "--out", "o"})->scope, RipRequest::Scope::All);
    EXPECT_EQ(parse({"d", "--out", "o", "--preset", "0"})->preset, 0);

    request = parse({"d", "--out", "o", "--title", "2", "--audio", "2", "--subtitle", "0",
                     "--range", "1:02-1:03:04.5"});
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->audio, 2);
    EXPECT_EQ(request->subtitle, 0);
    // The range "1:02-1:03:04.5" gives 62 s at the start and 3600 + 180 + 4.5 = 3784.5 s at the
    // end.
    EXPECT_EQ(request->rangeStart, 62);
    EXPECT_EQ(request->rangeEnd, 3784.5);
    // Audio stays unset when --audio is not given.
    EXPECT_FALSE(parse({"d", "--out", "o"})->audio);
    request = parse({"d", "--list"});
    ASSERT_TRUE(request) << error;
    EXPECT_TRUE(request->list);

    // Refused lists: no --out, --out with no value, a non-number title, a chapter with no title
    // part, an unknown preset name, two disc paths, an unknown option, audio 0 (while subtitle 0
    // is accepted above), a negative subtitle, an end that is not after its start, a range with no
    // end, a range with --all, and --list with no disc.
    for (std::vector<std::string> bad :
         std::vector<std::vector<std::string>>{{"d"},
                                               {"--out", "o"},
                                               {"d", "--out"},
                                               {"d", "--out", "o", "--title", "x"},
                                               {"d", "--out", "o", "--chapter", "2"},
                                               {"d", "--out", "o", "--preset", "ultra"},
                                               {"d", "e", "--out", "o"},
                                               {"d", "--out", "o", "--frobnicate", "1"},
                                               {"d", "--out", "o", "--audio", "0"},
                                               {"d", "--out", "o", "--subtitle", "-1"},
                                               {"d", "--out", "o", "--range", "6-2"},
                                               {"d", "--out", "o", "--range", "2-2"},
                                               {"d", "--out", "o", "--range", "6"},
                                               {"d", "--all", "--out", "o", "--range", "1-2"},
                                               {"--list"}}) {
        error.clear();
        EXPECT_FALSE(parse(bad));
        EXPECT_FALSE(error.empty());
    }
}

TEST(RipCommand, ReadsTimesInSecondsOrHoursMinutesSeconds) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"0", 0},           {"75", 75},      {"2.5", 2.5}, {"1:30", 90}, {"01:02:03", 3723},
        {"0:00:01.5", 1.5}, {"", {}},        {"-1", {}},   {"1e3", {}},  {"1:60", {}},
        {"1:60:00", {}},    {"1:2:3:4", {}}, {"a:10", {}}, {"1..2", {}}, {":30", {}},
    };
    // Minutes or seconds of 60, exponent notation, more than three parts and empty or non-digit
    // fields are all refused; "01:02:03" is 3600 + 120 + 3 = 3723.
    for (const auto& c : cases)
        EXPECT_EQ(ParseTimeText(c.text), c.seconds) << c.text;
}
