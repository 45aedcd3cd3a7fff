/*
 * Drives CTitleDecoder over CDvdDisc on the pattern disc, whose pictures carry their own drawn
 * index. The tests cover seeking, steady picture times, subtitle drawing, audio decoding, and
 * surviving cut or restamped VOB files. Each test opens the disc, then the decoder with a title
 * set, title, audio track and subtitle choice. Pictures are pulled with NextPicture into the
 * fixture's single AVFrame. Sound is pulled separately: DecodeAudioUntil fills Audio(), a timeline
 * counted in 48 kHz frames, and the test takes blocks from it, so pictures and sound advance only
 * as the test calls them.
 */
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

// What the fixture learns from one decoded picture. An index of -1 and a time of -1 mean no
// picture came.
struct Picture {
    int index = -1;
    double time = -1;
    int64_t bottomDetail = 0; // how far the lower fifth, where subtitles show, is from grey
};

struct TitleDecoderTest : testing::Test {
    CDvdDisc disc;
    CTitleDecoder decoder;
    // Freed in the destructor. Every NextPicture call decodes into this one frame, overwriting the
    // previous picture.
    AVFrame* frame = av_frame_alloc();
    framepattern::Reader reader;

    ~TitleDecoderTest() override { av_frame_free(&frame); }

    // Reads the drawn index from the luma plane and sums |Y − 128| over the bottom fifth, so a
    // subtitle there raises bottomDetail. On a 720×480 picture these are rows 384 to 479.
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
        // After a seek, decoding continues with the next picture, not a repeat.
        EXPECT_EQ(next().index, c.index + 1) << c.at;
    }
    // 33 s is past the 32 s title, and negative times are refused.
    EXPECT_FALSE(decoder.Seek(33));
    EXPECT_FALSE(decoder.Seek(-1));
}

TEST_F(TitleDecoderTest, DeliversEveryPictureOnceWithSteadyTimes) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 2, 0, 0)); // 6 s over three cells
    int count = 0;
    double last = -1;
    // count rises after each picture, so it ends as the number of pictures delivered.
    for (Picture picture = next(); picture.index >= 0; picture = next(), ++count) {
        EXPECT_EQ(picture.index, 1000 + count);
        EXPECT_NEAR(picture.time, count ? last + 1001.0 / 30000.0 : 0, 1e-3);
        last = picture.time;
    }
    // 6 s at 29.97 pictures per second is about 179.8 pictures.
    EXPECT_NEAR(count, 6 * 30000.0 / 1001.0, 2);
}

TEST_F(TitleDecoderTest, DrawsTheChosenSubtitleOnlyWhileItShows) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 0));
    ASSERT_TRUE(decoder.Seek(1.0));
    Picture plain = next();
    ASSERT_TRUE(decoder.Seek(3.5));
    Picture plainLater = next();
    // Reopening with subtitle 1 and seeking to the same times gives the same pictures, so any
    // change in the bottom fifth comes from the subtitle.
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 1));
    ASSERT_TRUE(decoder.Seek(1.0));
    Picture subtitled = next();
    EXPECT_EQ(subtitled.index, plain.index);
    // The subtitle must add more than 100000 to the summed |Y − 128|.
    EXPECT_GT(subtitled.bottomDetail, plain.bottomDetail + 100 * 1000);
    ASSERT_TRUE(decoder.Seek(0.1));
    // At 0.1 s no subtitle shows, so the bottom fifth matches the plain picture's.
    EXPECT_EQ(next().bottomDetail, plain.bottomDetail);
    // Three seconds after it began to show, a position reached by seeking still shows it.
    ASSERT_TRUE(decoder.Seek(3.5));
    Picture later = next();
    EXPECT_EQ(later.index, plainLater.index);
    EXPECT_GT(later.bottomDetail, plainLater.bottomDetail + 100 * 1000);
}

TEST_F(TitleDecoderTest, ChosenAudioTrackFillsTheTimeline) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 0, 1, 0));
    ASSERT_TRUE(decoder.Seek(kChapter2Start));
    // Sound frame of the chapter 2 start: 301 × 1001 / 30000 × 48000 = 482081.6, rounded to
    // 482082.
    int64_t from = std::llround(kChapter2Start * 48000);
    // Decodes one second past that point, so the take below finds the whole second in the
    // timeline.
    decoder.DecodeAudioUntil(from + 48000);
    std::vector<int16_t> sound(48000 * 2);
    decoder.Audio().Take(from, 48000, sound.data());
    int crossings = 0;
    for (size_t i = 2; i < sound.size(); i += 2)
        crossings += sound[i - 2] < 0 && sound[i] >= 0;
    EXPECT_NEAR(crossings, 880, 10); // the French track's tone
}

TEST_F(TitleDecoderTest, TruncatedVideoEndsTheTitleEarly) {
    // 2 << 20 bytes cuts the VOB at 2 MiB, so the title ends before 900 pictures, about 30 s.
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

TEST_F(TitleDecoderTest, BackToBackSubtitlesEachShowForTheirWholeTime) {
    ASSERT_TRUE(disc.Open(PatternDisc()));
    ASSERT_TRUE(decoder.Open(disc, 0, 2, 0, 0));
    std::vector<int64_t> plain;
    for (Picture picture = next(); picture.index >= 0; picture = next())
        plain.push_back(picture.bottomDetail);
    ASSERT_TRUE(decoder.Open(disc, 0, 2, 0, 2)); // the second shows from 2 s, when the first ends
    int shown = 0;
    for (Picture picture = next(); picture.index >= 0; picture = next()) {
        // Only pictures from 0.6 s to 3.9 s are checked; within that span one of the two subtitles
        // must show on every picture.
        if (picture.time < 0.6 || picture.time > 3.9)
            continue;
        // This title's pictures are numbered from 1000, so index − 1000 finds the same picture in
        // the plain run.
        ASSERT_LT(static_cast<size_t>(picture.index - 1000), plain.size());
        EXPECT_GT(picture.bottomDetail, plain[static_cast<size_t>(picture.index - 1000)] + 100000)
            << "no subtitle at " << picture.time;
        ++shown;
    }
    // 0.6 s to 3.9 s is about 99 pictures, so more than 90 checked shows the span was actually
    // reached.
    EXPECT_GT(shown, 90);
}

namespace {

// 440 Hz in the last second of the title's sound when it was not lost.
int crossingsInTheLastSecond(CTitleDecoder& decoder, AVFrame* frame, int64_t* mostHeld) {
    // Takes sound in whole 4800-frame blocks (0.1 s) up to each picture's time, and keeps the
    // blocks from 30 s to 31 s.
    int64_t taken = 0;
    std::vector<int16_t> sound(4800 * 2);
    std::vector<int16_t> last;
    double time = 0;
    while (decoder.NextPicture(frame, &time)) {
        // Sound frame due at this picture: its time × 48000.
        int64_t due = std::llround(time * 48000);
        decoder.DecodeAudioUntil(due);
        *mostHeld = std::max(*mostHeld, decoder.Audio().End() - taken);
        for (; taken + 4800 <= due; taken += 4800) {
            decoder.Audio().Take(taken, 4800, sound.data());
            // Blocks starting from 30 s up to 31 s: ten blocks, one second of sound.
            if (taken >= 30 * 48000 && taken < 31 * 48000)
                last.insert(last.end(), sound.begin(), sound.end());
        }
    }
    int crossings = 0;
    for (size_t i = 2; i < last.size(); i += 2)
        crossings += last[i - 2] < 0 && last[i] >= 0;
    return crossings;
}

} // namespace

// One packet of a VOB stamped hours late: a discontinuity, not a gap to fill.
TEST_F(TitleDecoderTest, TimeStampJumpsKeepPicturesAndSoundGoing) {
    struct Case {
        const char* name;
        int stream, substream;
        double shift;
    };
    const Case cases[] = {
        {"audio 3 h late", 0xbd, 0x80, 3 * 3600.0},
        {"audio 10 h late", 0xbd, 0x80, 10 * 3600.0},
        {"video 3 h late", 0xe0, 0, 3 * 3600.0},
        {"video 1 h early", 0xe0, 0, -3600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decoder.Close(); // before the disc it reads goes
        std::string copy = DiscCopy(testsupport::homeFile("jump"));
        ASSERT_TRUE(
            ShiftPacketStamps(copy + "VIDEO_TS/VTS_01_1.VOB", c.stream, c.substream, 10, c.shift));
        ASSERT_TRUE(disc.Open(copy));
        ASSERT_TRUE(decoder.Open(disc, 0, 0, 0, 0));
        int count = 0;
        double last = -1, time = 0;
        int frozen = 0;
        while (decoder.NextPicture(frame, &time)) {
            int index =
                reader.read(frame->data[0], frame->linesize[0], frame->width, frame->height);
            // A step of more than 0.5 s between pictures counts as a jump; times must stay steady
            // through the shifted packet.
            frozen += count > 0 && std::abs(time - last) > 0.5;
            last = time;
            EXPECT_EQ(index, count++) << "at " << time;
            // Stops at the first wrong index, so one fault gives one failure instead of hundreds.
            if (index != count - 1)
                break;
        }
        EXPECT_EQ(frozen, 0);
        // The last picture comes near 32 s, so the title keeps its full length despite the shift.
        EXPECT_NEAR(last, 32, 0.2);
        ASSERT_TRUE(decoder.Seek(0));
        int64_t mostHeld = 0;
        EXPECT_NEAR(crossingsInTheLastSecond(decoder, frame, &mostHeld), 440, 10);
        // Under 10 s of sound held at once, so the jump did not make the timeline fill hours of
        // silence.
        EXPECT_LT(mostHeld, 10 * 48000);
    }
}
