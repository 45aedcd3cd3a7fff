// Both programs' shaped windows as a Wayland client on a headless weston: the see-through
// colour of their art (pure green) never reaches the screen, while their windows do.
#include "tests/support/weston_session.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr uint32_t kSeeThroughGreen = 0x00FF00;

// Pixels that are not the black desktop.
long DrawnPixels(const std::vector<uint32_t>& screen) {
    return std::count_if(screen.begin(), screen.end(), [](uint32_t pixel) { return pixel != 0; });
}

class ShapedWindowsOnWayland : public testing::TestWithParam<const char*> {};

TEST_P(ShapedWindowsOnWayland, ShowNoSeeThroughGreen) {
    std::string reason;
    std::unique_ptr<WestonSession> session = WestonSession::Start(&reason);
    if (!session)
        GTEST_SKIP() << reason;
    session->StartProgram({GetParam()});
    // Wayland has no list of clients' windows to wait for: the screen shows when one is drawn.
    int width = 0, height = 0;
    std::vector<uint32_t> screen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screen = session->Screen(&width, &height);
    } while (DrawnPixels(screen) < static_cast<long>(screen.size() / 4) &&
             std::chrono::steady_clock::now() < deadline);
    // Past pellox's start-up picture, and painted.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    screen = session->Screen(&width, &height);
    ASSERT_EQ(screen.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    EXPECT_EQ(std::count(screen.begin(), screen.end(), kSeeThroughGreen), 0);
    // The window is there: most of the screen is no longer the empty black desktop.
    EXPECT_GT(DrawnPixels(screen), static_cast<long>(screen.size() / 4))
        << GetParam() << " showed no window";
}

INSTANTIATE_TEST_SUITE_P(Programs, ShapedWindowsOnWayland,
                         testing::Values(DRAVIK_PROGRAM, PELLOX_PROGRAM),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).ends_with("pellox") ? "pellox"
                                                                                : "dravik";
                         });

} // namespace
