#include "disc/picture_sound_span.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1001.0 / 30000; // 1601.6 sound frames

} // namespace

TEST(PictureSoundSpan, PicturesInStepCarryTheSoundBetweenThemWithoutGaps) {
    CPictureSoundSpan span(kRate);
    span.Reset(10);
    int64_t next = 10 * kRate;
    for (int n = 0; n < 100; ++n) {
        CPictureSoundSpan::Span s = span.Next(10 + n * kFrame, kFrame);
        EXPECT_EQ(s.from, next);
        EXPECT_NEAR(s.frames, 1601.6, 1);
        next = s.from + s.frames;
    }
    EXPECT_NEAR(static_cast<double>(next - 10 * kRate), 100 * kFrame * kRate, 1);
}

// A jump in the pictures' times is a discontinuity: no picture hands out more than two
// pictures' worth of sound (a 3 h jump once gave a 2 GB block, a 13 h one ended the process).
TEST(PictureSoundSpan, AJumpCarriesAtMostTwoPicturesOfSound) {
    struct Case {
        const char* name;
        double jump;
    };
    for (const Case& c : {Case{"3 s", 3.0}, Case{"3 h", 3 * 3600.0}, Case{"13 h", 13 * 3600.0},
                          Case{"1 h back", -3600.0}}) {
        SCOPED_TRACE(c.name);
        CPictureSoundSpan span(kRate);
        span.Reset(0);
        span.Next(0, kFrame);
        CPictureSoundSpan::Span jumped = span.Next(kFrame + c.jump, kFrame);
        EXPECT_GE(jumped.frames, 0);
        EXPECT_LE(jumped.frames, 2 * kFrame * kRate + 1);
        // The pictures after it go on from there, one picture's sound each.
        CPictureSoundSpan::Span after = span.Next(2 * kFrame + c.jump, kFrame);
        if (c.jump > 0) {
            EXPECT_EQ(after.from, jumped.from + jumped.frames);
            EXPECT_NEAR(after.frames, 1601.6, 1);
        }
    }
}

TEST(PictureSoundSpan, RepeatedFieldPicturesKeepAllTheirSound) {
    CPictureSoundSpan span(kRate);
    span.Reset(0);
    double time = 0;
    int64_t total = 0;
    for (int n = 0; n < 40; ++n) {
        // Film on a 29.97 disc: pictures alternately two and three fields long.
        time += (n % 2 ? 1.5 : 1.0) * kFrame;
        total += span.Next(time, kFrame).frames;
    }
    EXPECT_NEAR(static_cast<double>(total), (time + kFrame) * kRate, 1);
}
