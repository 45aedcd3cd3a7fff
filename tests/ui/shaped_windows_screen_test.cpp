// Both programs' shaped windows on a real X screen, with a window manager and without and with
// a compositing manager: the see-through colour of their art (pure green) never reaches the
// screen, while their windows do.
#include "tests/support/x_session.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr uint32_t kSeeThroughGreen = 0x00FF00;

struct Case {
    const char* program;
    bool compositor;
};

class ShapedWindowsOnScreen : public testing::TestWithParam<Case> {};

TEST_P(ShapedWindowsOnScreen, ShowNoSeeThroughGreen) {
    std::string reason;
    std::unique_ptr<XSession> session = XSession::Start(GetParam().compositor, &reason);
    if (!session)
        GTEST_SKIP() << reason;
    session->StartProgram({GetParam().program});
    ASSERT_TRUE(session->WaitForWindows(1, 20000)) << GetParam().program << " showed no window";
    // Past pellox's start-up picture, and painted.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int width = 0, height = 0;
    const std::vector<uint32_t> screen = session->Screen(&width, &height);
    ASSERT_EQ(screen.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    EXPECT_EQ(std::count(screen.begin(), screen.end(), kSeeThroughGreen), 0);
    // The window is there: most of the screen is no longer the empty black root.
    const auto drawn =
        std::count_if(screen.begin(), screen.end(), [](uint32_t pixel) { return pixel != 0; });
    EXPECT_GT(drawn, static_cast<long>(screen.size() / 4));
}

INSTANTIATE_TEST_SUITE_P(Programs, ShapedWindowsOnScreen,
                         testing::Values(Case{DRAVIK_PROGRAM, false}, Case{DRAVIK_PROGRAM, true},
                                         Case{PELLOX_PROGRAM, false}, Case{PELLOX_PROGRAM, true}),
                         [](const testing::TestParamInfo<Case>& info) {
                             const std::string program = info.param.program;
                             return std::string(program.ends_with("pellox") ? "pellox" : "dravik") +
                                    (info.param.compositor ? "Composited" : "Plain");
                         });

} // namespace
