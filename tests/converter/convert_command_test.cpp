#include "converter/convert_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ConvertCommand, RefusesProfileNumbersThatDoNotFit) {
    for (const char* profile : {"0", "-1", "4294967297", "99999999999999999999", "2x"}) {
        std::ostringstream out, err;
        int status = RunConvertCommand({"--convert", "/v/clip.avi", "--device", "psp", "--profile",
                                        profile, "--out", "/tmp/out"},
                                       "/nonexistent/", {}, out, err);
        EXPECT_EQ(status, 2) << profile;
        EXPECT_NE(err.str().find("usage:"), std::string::npos) << profile;
    }
}

} // namespace
