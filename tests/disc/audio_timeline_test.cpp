#include "disc/audio_timeline.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int16_t> block(int frames, int16_t value) {
    return std::vector<int16_t>(static_cast<size_t>(frames) * 2, value);
}

std::vector<int16_t> take(CAudioTimeline& timeline, int64_t from, int count) {
    std::vector<int16_t> out(static_cast<size_t>(count) * 2, -1);
    timeline.Take(from, count, out.data());
    return out;
}

} // namespace

TEST(AudioTimeline, GapsReadAsSilenceOverlapsAreDroppedJitterIsJoined) {
    CAudioTimeline timeline;
    timeline.Reset(1000);
    timeline.Put(1000, block(100, 1).data(), 100);
    timeline.Put(1105, block(100, 2).data(), 100); // 5 frames late: joined
    EXPECT_EQ(timeline.End(), 1200);
    timeline.Put(3000, block(10, 3).data(), 10); // a real gap: silence in between
    EXPECT_EQ(timeline.End(), 3010);
    timeline.Put(2000, block(2000, 4).data(), 2000); // overlaps all but its last 990 frames
    EXPECT_EQ(timeline.End(), 4000);

    std::vector<int16_t> out = take(timeline, 990, 20);
    EXPECT_EQ(out[0], 0);  // before anything was put
    EXPECT_EQ(out[20], 1); // frame 1000
    out = take(timeline, 1195, 10);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[10], 0);
    out = take(timeline, 3005, 10);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[10], 4);
    // What was taken is forgotten; later frames stay.
    out = take(timeline, 1000, 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(take(timeline, 3999, 2)[0], 4);
    EXPECT_EQ(take(timeline, 3999, 2)[2], 0);
}

TEST(AudioTimeline, HoldsNoMoreThanItsBoundWhateverTheStampsSay) {
    CAudioTimeline timeline;
    timeline.Reset(0);
    timeline.Put(0, block(100, 1).data(), 100);
    timeline.Put(int64_t{10} * 3600 * 48000, block(100, 2).data(), 100); // hours ahead: dropped
    EXPECT_EQ(timeline.End(), 100);
    const int64_t bound = CAudioTimeline::kMaxHeldFrames;
    timeline.Put(bound - 50, block(100, 3).data(), 100); // its last 50 frames are dropped
    EXPECT_EQ(timeline.End(), bound);
    EXPECT_EQ(take(timeline, bound - 1, 1)[0], 3);
    timeline.Put(bound + 5000, block(100, 4).data(), 100); // room again after the take
    EXPECT_EQ(timeline.End(), bound + 5100);
}
