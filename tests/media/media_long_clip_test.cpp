// The one-minute DVD-like clip the benchmark converts.

#include "tests/support/media_probe.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The clip's path comes from the build through DRAVIK_TEST_MEDIA_DIR. Both tests only read it.
const std::string kLongClip = std::string(DRAVIK_TEST_MEDIA_DIR) + "/long-dvd-ntsc.mpg";

TEST(LongClip, IsAMinuteOfDvdLikeVideo) {
    MediaInfo info = probeMedia(kLongClip);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->codec, "mpeg2video");
    EXPECT_EQ(video->width, 720);
    EXPECT_EQ(video->height, 480);
    EXPECT_EQ(video->frameCount, 1798); // 60 s at 30000/1001
    const StreamInfo* audio = info.stream(StreamKind::Audio);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->codec, "mp2");
    EXPECT_NEAR(audio->duration, 60, 0.1);
}

TEST(LongClip, IndicesRunPastAThousand) {
    // Two frames are read from 59 s on. At 30000/1001 fps, 59 s falls at frame 1768.2, and the
    // expected indices 1769 and 1770 are the two whole frames after it.
    EXPECT_EQ(readFrameIndices(kLongClip, 2, 59.0), (std::vector<int>{1769, 1770}));
    // From 58 s for one second, the sound must still be the 440 Hz tone, within 4 Hz.
    EXPECT_NEAR(estimateTone(kLongClip, 0, 58, 1).frequency, 440, 4);
}

} // namespace
