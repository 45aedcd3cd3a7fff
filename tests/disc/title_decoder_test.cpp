#include "disc/dvd_disc.h"
#include "disc/title_decoder.h"
#include "tests/disc/disc_fixture.h"
#include "tests/support/test_environment.h"
#include "tools/mkmedia/frame_pattern.h"

#include <cstdlib>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct Picture {
    int index = -1;
    double time = -1;
    int64_t bottomDetail = 0; // how far the lower fifth, where subtitles show, is from grey
};

struct TitleDecoderTest : testing::Test {
    CDvdDisc disc;
    CTitleDecoder decoder;
    AVFrame* frame = av_frame_alloc();
    framepattern::Reader reader;

    ~TitleDecoderTest() override { av_frame_free(&frame); }

    Picture next() {
        Picture picture;
        if (!decoder.NextPicture(frame, &picture.time))
            return picture;
        picture.index =
            reader.read(frame->data[0], frame->linesize[0], frame->width, frame->height);
        for (int y = frame->height * 4 / 5; y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x)
                picture.bottomDetail += std::abs(frame->data[0][y * frame->linesize[0] + x] - 128);
        return picture;
    }
};

} // namespace

TEST_F(TitleDecoderTest, SeeksToTheExactPictureAcrossCells) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 0));
    EXPECT_EQ(next().index, 0);
    struct Case {
        double at;
        int index;
    } cases[] = {
        {kChapter2Start, 301}, {kChapter2Start - 0.001, 300}, {5.0, 149}, {25.5, 764}, {0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(decoder.Seek(c.at)) << c.at;
        Picture picture = next();
        EXPECT_EQ(picture.index, c.index) << c.at;
        EXPECT_NEAR(picture.time, c.index * 1001.0 / 30000.0, 1e-3) << c.at;
        EXPECT_EQ(next().index, c.index + 1) << c.at;
    }
    EXPECT_FALSE(decoder.Seek(33));
    EXPECT_FALSE(decoder.Seek(-1));
}

TEST_F(TitleDecoderTest, DeliversEveryPictureOnceWithSteadyTimes) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 2, 0, 0)); // 6 s over three cells
    int count = 0;
    double last = -1;
    for (Picture picture = next(); picture.index >= 0; picture = next(), ++count) {
        EXPECT_EQ(picture.index, 1000 + count);
        EXPECT_NEAR(picture.time, count ? last + 1001.0 / 30000.0 : 0, 1e-3);
        last = picture.time;
    }
    EXPECT_NEAR(count, 6 * 30000.0 / 1001.0, 2);
}

TEST_F(TitleDecoderTest, DrawsTheChosenSubtitleOnlyWhileItShows) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 0));
    ASSERT_TRUE(decoder.Seek(1.0));
    Picture plain = next();
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 1));
    ASSERT_TRUE(decoder.Seek(1.0));
    Picture subtitled = next();
    EXPECT_EQ(subtitled.index, plain.index);
    EXPECT_GT(subtitled.bottomDetail, plain.bottomDetail + 100 * 1000);
    ASSERT_TRUE(decoder.Seek(0.1));
    EXPECT_EQ(next().bottomDetail, plain.bottomDetail);
}

TEST_F(TitleDecoderTest, ChosenAudioTrackFillsTheTimeline) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 1, 0));
    ASSERT_TRUE(decoder.Seek(kChapter2Start));
    int64_t from = std::llround(kChapter2Start * 48000);
    decoder.DecodeAudioUntil(from + 48000);
    std::vector<int16_t> sound(48000 * 2);
    decoder.Audio().Take(from, 48000, sound.data());
    int crossings = 0;
    for (size_t i = 2; i < sound.size(); i += 2)
        crossings += sound[i - 2] < 0 && sound[i] >= 0;
    EXPECT_NEAR(crossings, 880, 10); // the French track's tone
}

TEST_F(TitleDecoderTest, TruncatedVideoEndsTheTitleEarly) {
    std::string copy = DamagedCopy(testsupport::testHome() + "/cut", "VTS_01_1.VOB", 2 << 20);
    ASSERT_TRUE(disc.Open(copy));
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 1));
    int count = 0;
    while (next().time >= 0)
        ++count;
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 900);
    EXPECT_TRUE(decoder.Seek(20)); // positioning works; there is just nothing to read
    EXPECT_LT(next().index, 0);
}
