// Reads the authored test disc back: its navigation with libdvdread, its VOBs through the
// test support code.

#include "tests/support/media_probe.h"

#include <gtest/gtest.h>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace testsupport;

namespace {

// kDiscs holds several authored discs. kDisc has no trailing slash, so VOB paths below add
// "/VIDEO_TS/…" themselves.
const std::string kDiscs = std::string(DRAVIK_TEST_MEDIA_DIR) + "/dvd/";
const std::string kDisc = kDiscs + "pattern-disc";

// Each nibble holds one decimal digit: 0x59 gives 5 × 10 + 9 = 59. A double is returned so the
// time sums below need no casts.
double bcd(uint8_t value) {
    return (value >> 4) * 10 + (value & 0x0f);
}

// The top two bits of frame_u pick the rate: 1 means 25 fps, and any other value is treated as
// 30000/1001. The low six bits are the BCD frame count. For example, second 0x10 with frame_u 0xD5
// has rate bits 3 and frames 15, giving 10 + 15/29.97 ≈ 10.50 s.
double seconds(const dvd_time_t& t) {
    double fps = (t.frame_u >> 6) == 1 ? 25.0 : 30000.0 / 1001;
    return bcd(t.hour) * 3600 + bcd(t.minute) * 60 + bcd(t.second) + bcd(t.frame_u & 0x3f) / fps;
}

// The code holds two ASCII letters, the first in the high byte, so 0x656e becomes "en".
std::string language(uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
}

// The deleters let unique_ptr close handles with libdvdread's own calls, so a failing ASSERT that
// returns early still releases them.
struct DiscCloser {
    void operator()(dvd_reader_t* dvd) const { DVDClose(dvd); }
};
struct IfoCloser {
    void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using Disc = std::unique_ptr<dvd_reader_t, DiscCloser>;
using Ifo = std::unique_ptr<ifo_handle_t, IfoCloser>;

// A default TitleFacts, returned when the title set cannot be opened, has title set 0, length 0
// and no chapters, so the comparisons fail instead of reading through a null handle.
struct TitleFacts {
    int titleSet;
    double length;
    std::vector<double> chapters;
};

// Length of each chapter (program) of a title's program chain, from its cells.
std::vector<double> chapterLengths(const pgc_t* pgc) {
    std::vector<double> lengths;
    for (int p = 0; p < pgc->nr_of_programs; ++p) {
        int first = pgc->program_map[p];
        int last = p + 1 < pgc->nr_of_programs ? pgc->program_map[p + 1] - 1 : pgc->nr_of_cells;
        double length = 0;
        for (int cell = first; cell <= last; ++cell)
            length += seconds(pgc->cell_playback[cell - 1].playback_time);
        lengths.push_back(length);
    }
    return lengths;
}

class TestDisc : public testing::Test {
protected:
    void SetUp() override { openDisc(kDisc); }

    void openDisc(const std::string& path) {
        // Title set 0 here is the video manager, which holds the title table and the title set
        // count used by every test.
        vmg_.reset(); // before the disc it was read from
        disc_.reset(DVDOpen(path.c_str()));
        ASSERT_TRUE(disc_) << path;
        vmg_.reset(ifoOpen(disc_.get(), 0));
        ASSERT_TRUE(vmg_);
    }

    // number is a 0-based index into the title table. title_set_nr goes straight to ifoOpen, while
    // vts_ttn and pgcn are 1-based. The first part of the title names its program chain. pgc
    // points into vts, so everything needed is computed into the returned value before vts is
    // closed on return.
    TitleFacts title(int number) {
        const title_info_t& t = vmg_->tt_srpt->title[number];
        Ifo vts(ifoOpen(disc_.get(), t.title_set_nr));
        if (!vts)
            return {};
        int pgcn = vts->vts_ptt_srpt->title[t.vts_ttn - 1].ptt[0].pgcn;
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[pgcn - 1].pgc;
        return {t.title_set_nr, seconds(pgc->playback_time), chapterLengths(pgc)};
    }

    Disc disc_;
    Ifo vmg_;
};

TEST_F(TestDisc, ListsTwoTitleSetsAndSixTitles) {
    EXPECT_EQ(vmg_->vts_atrt->nr_of_vtss, 2);
    ASSERT_EQ(vmg_->tt_srpt->nr_of_srpts, 6);

    struct Expected {
        int titleSet;
        double length;
        std::vector<double> chapters;
    };
    const Expected expected[] = {
        {1, 32.0, {10.0, 10.0, 10.0, 2.0}}, // the two longest titles share their cells
        {1, 32.0, {10.0, 10.0, 10.0, 2.0}},
        {1, 6.0, {0.7, 2.3, 3.0}}, // a chapter shorter than a second
        {1, 0.5, {0.5}},           // a title shorter than a second
        {2, 4.0, {2.1, 1.9}},
        {2, 2.0, {2.0}},
    };
    // The title index is 0-based, while the trace shows the 1-based title number a player would
    // show.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("title " + std::to_string(i + 1));
        TitleFacts facts = title(i);
        EXPECT_EQ(facts.titleSet, expected[i].titleSet);
        EXPECT_NEAR(facts.length, expected[i].length, 0.1);
        ASSERT_EQ(facts.chapters.size(), expected[i].chapters.size());
        for (size_t c = 0; c < facts.chapters.size(); ++c)
            EXPECT_NEAR(facts.chapters[c], expected[i].chapters[c], 0.2) << "chapter " << c + 1;
    }
}

TEST_F(TestDisc, FirstTitleSetHasTwoLanguagesAndTwoSubtitleStreams) {
    Ifo vts(ifoOpen(disc_.get(), 1));
    ASSERT_TRUE(vts);
    const vtsi_mat_t* mat = vts->vtsi_mat;
    ASSERT_EQ(mat->nr_of_vts_audio_streams, 2);
    EXPECT_EQ(language(mat->vts_audio_attr[0].lang_code), "en");
    EXPECT_EQ(language(mat->vts_audio_attr[1].lang_code), "fr");
    EXPECT_EQ(mat->vts_audio_attr[0].audio_format, 0); // AC-3
    ASSERT_EQ(mat->nr_of_vts_subp_streams, 2);
    EXPECT_EQ(language(mat->vts_subp_attr[0].lang_code), "en");
    EXPECT_EQ(language(mat->vts_subp_attr[1].lang_code), "fr");

    Ifo second(ifoOpen(disc_.get(), 2));
    ASSERT_TRUE(second);
    ASSERT_EQ(second->vtsi_mat->nr_of_vts_audio_streams, 1);
    EXPECT_EQ(language(second->vtsi_mat->vts_audio_attr[0].lang_code), "de");
    EXPECT_EQ(second->vtsi_mat->nr_of_vts_subp_streams, 0);
}

// openDisc swaps the fixture over to the short disc in the middle of the test; the pattern disc's
// handles are released before the new disc is read.
TEST_F(TestDisc, ShortDiscHoldsOneSilentTitleShorterThanASecond) {
    openDisc(kDiscs + "short-disc");
    ASSERT_EQ(vmg_->tt_srpt->nr_of_srpts, 1);
    EXPECT_NEAR(title(0).length, 0.5, 0.1);
    Ifo vts(ifoOpen(disc_.get(), 1));
    ASSERT_TRUE(vts);
    EXPECT_EQ(vts->vtsi_mat->nr_of_vts_audio_streams, 0);
    EXPECT_EQ(vts->vtsi_mat->nr_of_vts_subp_streams, 0);
}

TEST(TestDiscVobs, FirstTitleSetCarriesPatternTonesAndSubtitles) {
    const std::string vob = kDisc + "/VIDEO_TS/VTS_01_1.VOB";
    MediaInfo info = probeMedia(vob);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->codec, "mpeg2video");
    EXPECT_EQ(video->width, 720);
    EXPECT_EQ(video->height, 480);
    EXPECT_EQ(info.count(StreamKind::Subtitle), 2);

    ASSERT_EQ(info.count(StreamKind::Audio), 2);
    for (int i = 0; i < 2; ++i) {
        const StreamInfo& audio = *info.stream(StreamKind::Audio, i);
        EXPECT_EQ(audio.codec, "ac3");
        // Stream ids start at 0x80 for AC-3, so each stream's expected tone is tied to its id, not
        // to the order the probe lists it in.
        double expected = audio.id == 0x80 ? 440 : 880; // English is the first AC-3 stream
        EXPECT_NEAR(estimateTone(vob, i, 1.0, 1.0).frequency, expected, 5) << "stream " << i;
    }

    // The first twelve pictures must carry indices 0 to 11 in order, with none missing or
    // repeated.
    std::vector<int> expected(12);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(readFrameIndices(vob, 12), expected);
}

TEST(TestDiscVobs, SecondTitleSetCarriesItsOwnPiecesAndTone) {
    const std::string vob = kDisc + "/VIDEO_TS/VTS_02_1.VOB";
    ToneReading tone = estimateTone(vob, 0, 1.0, 1.0);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 660, 5);
    // Both titles' pictures are in the VOB: 4 s and 2 s, the second encoded by mpeg2enc.
    MediaInfo info = probeMedia(vob);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_NE(info.stream(StreamKind::Video), nullptr);
    // 180 pictures make up the 4 s and 2 s titles: 120 from the first and 60 from the second.
    EXPECT_EQ(info.stream(StreamKind::Video)->frameCount, 180);
    // Decoding straight across the join of two titles may lose the picture held for
    // reordering; each title still starts at its own first index.
    std::vector<int> indices = readFrameIndices(vob, 180);
    // Index 3500 is where the second title's pictures begin; everything before it belongs to the
    // first title, which counts up from 3000.
    auto second = std::find(indices.begin(), indices.end(), 3500);
    ASSERT_NE(second, indices.end());
    std::vector<int> first(indices.begin(), second);
    std::vector<int> expected(first.size());
    std::iota(expected.begin(), expected.end(), 3000);
    EXPECT_EQ(first, expected);
    // At least 119 of the first title's 120 pictures must survive, allowing the one picture that
    // can be lost at the join; for example, 119 entries would run from 3000 to 3118.
    EXPECT_GE(first.size(), 119u);
    EXPECT_EQ(indices.end() - second, 60);
}

} // namespace
