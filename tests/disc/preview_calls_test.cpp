/*
 * Opens the pattern disc, starts its first title, moves to chapter 2 and pulls thirty pictures
 * with their sound through the v_vorbisfile_ calls. Reading the index drawn into each picture
 * checks that the right pictures came out. The calls share one started title:
 * v_vorbisfile_run_func reports its size and sound rate. Skipping and fetching work only after
 * that, and after v_vorbisfile_disconnect_func both fail. The sound is checked by its length and
 * by counting upward zero crossings.
 */
#include "disc/vorbisfile.h"
#include "tests/disc/disc_fixture.h"
#include "tools/mkmedia/frame_pattern.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The frame index drawn on a 32-bit B, G, R, 0 picture.
int indexOf32(const std::vector<uint8_t>& pixels, int width, int height) {
    // Grey level (B + 2G + R) / 4, since the pattern reader takes one byte per pixel, with the
    // width given as the stride.
    std::vector<uint8_t> luma(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] =
            static_cast<uint8_t>((pixels[i * 4] + pixels[i * 4 + 1] * 2 + pixels[i * 4 + 2]) / 4);
    return framepattern::Reader().read(luma.data(), width, width, height);
}

// The same for 16-bit RGB 5:6:5 pixels (green carries the level).
int indexOf16(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> luma(static_cast<size_t>(width) * height);
    const auto* rgb = reinterpret_cast<const uint16_t*>(pixels.data());
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = static_cast<uint8_t>(((rgb[i] >> 5) & 0x3f) << 2);
    return framepattern::Reader().read(luma.data(), width, width, height);
}

} // namespace

TEST(PreviewCalls, DeliverPicturesAndSoundFromASkippedToPosition) {
    ASSERT_TRUE(v_vorbisfile_open_func(PatternDisc().c_str(), 0, 0));
    int width = 0, height = 0, rate = 0;
    ASSERT_TRUE(v_vorbisfile_run_func(0, 0, 0, 0, &width, &height, 3, &rate));
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(rate, 48000);

    // After the skip, picture times count from 0 again, while the drawn indices continue from 301.
    ASSERT_TRUE(v_vorbisfile_skip_func(kChapter2Start));
    PreviewFrame frame;
    int16_t* samples = nullptr;
    int count = 0, w = 0, h = 0;
    std::vector<uint8_t> pixels32(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> pixels16(static_cast<size_t>(width) * height * 2);
    double lastTime = -1;
    std::vector<int16_t> sound;
    for (int n = 0; n < 30; ++n) {
        ASSERT_TRUE(v_vorbisfile_transform_func(&frame, &w, &h, &samples, &count));
        EXPECT_NEAR(frame.time_seconds, n * 1001.0 / 30000.0, 1e-3);
        EXPECT_GT(frame.time_seconds, lastTime);
        lastTime = frame.time_seconds;
        // Samples come in interleaved pairs, so the count is even.
        EXPECT_EQ(count % 2, 0);
        sound.insert(sound.end(), samples, samples + count);
        if (n == 0 || n == 29) {
            // Each picture is drawn at both 32 and 16 bits per pixel, and both must carry index
            // 301 + n.
            ASSERT_TRUE(v_vorbisfile_wrote_func(frame, pixels32.data(), w, h, 32));
            EXPECT_EQ(indexOf32(pixels32, w, h), 301 + n);
            ASSERT_TRUE(v_vorbisfile_wrote_func(frame, pixels16.data(), w, h, 16));
            EXPECT_EQ(indexOf16(pixels16, w, h), 301 + n);
        }
    }
    // 30 pictures carry about a second of 440 Hz sound.
    EXPECT_NEAR(sound.size() / 2.0, 30 * 48000 * 1001.0 / 30000.0, 2);
    int crossings = 0;
    // Steps by two, so only the first sample of each pair is checked. About one second of 440 Hz
    // gives about 440 upward crossings.
    for (size_t i = 2; i < sound.size(); i += 2)
        crossings += sound[i - 2] < 0 && sound[i] >= 0;
    EXPECT_NEAR(crossings, 440, 10);

    // 40 s is past the 32 s title, so the skip fails.
    EXPECT_FALSE(v_vorbisfile_skip_func(40));
    // 24 bits per pixel is refused.
    EXPECT_FALSE(v_vorbisfile_wrote_func(frame, pixels32.data(), w, h, 24));
    v_vorbisfile_disconnect_func();
    EXPECT_FALSE(v_vorbisfile_skip_func(1));
    EXPECT_FALSE(v_vorbisfile_transform_func(&frame, &w, &h, &samples, &count));
}

TEST(PreviewCalls, RunFailsForATitleThatDoesNotExist) {
    ASSERT_TRUE(v_vorbisfile_open_func(PatternDisc().c_str(), 0, 0));
    int width = 0, height = 0, rate = 0;
    // Out-of-range values in either of the first two arguments make the start fail.
    EXPECT_FALSE(v_vorbisfile_run_func(0, 9, 0, 0, &width, &height, 3, &rate));
    EXPECT_FALSE(v_vorbisfile_run_func(5, 0, 0, 0, &width, &height, 3, &rate));
}
