#include "ripper/rip_command.h"

#include <gtest/gtest.h>

TEST(RipCommand, ParsesTheSelectionAndRefusesBadArguments) {
    std::string error;
    auto parse = [&](std::vector<std::string> arguments) {
        return ParseRipArguments(arguments, &error);
    };
    std::optional<RipRequest> request = parse({"/disc", "--out", "movies"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->disc, "/disc");
    EXPECT_EQ(request->out, "movies");
    EXPECT_EQ(request->scope, RipRequest::Scope::Longest);

    request = parse({"--chapter", "1.2", "--out", "o", "d", "--preset", "Superb"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->scope, RipRequest::Scope::Chapter);
    EXPECT_EQ(request->title, 1);
    EXPECT_EQ(request->chapter, 2);
    EXPECT_EQ(request->preset, 5);
    EXPECT_EQ(parse({"d", "--out", "o", "--title", "3"})->title, 3);
    EXPECT_EQ(parse({"d", "--all", "--out", "o"})->scope, RipRequest::Scope::All);
    EXPECT_EQ(parse({"d", "--out", "o", "--preset", "0"})->preset, 0);

    for (std::vector<std::string> bad :
         std::vector<std::vector<std::string>>{{"d"},
                                               {"--out", "o"},
                                               {"d", "--out"},
                                               {"d", "--out", "o", "--title", "x"},
                                               {"d", "--out", "o", "--chapter", "2"},
                                               {"d", "--out", "o", "--preset", "ultra"},
                                               {"d", "e", "--out", "o"},
                                               {"d", "--out", "o", "--frobnicate", "1"}}) {
        error.clear();
        EXPECT_FALSE(parse(bad));
        EXPECT_FALSE(error.empty());
    }
}
