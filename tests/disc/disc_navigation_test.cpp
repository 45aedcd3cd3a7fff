/*
 * Opens the authored pattern disc through the v_vorbisfile_ calls and checks what they report: two
 * title sets, the titles in each with their lengths, chapter start and end times, and stream
 * names. The calls share state. The disc opened last and the set chosen with
 * v_vorbisfile_connect_pin_func decide what every later query answers, so each query follows an
 * open and a choice of set. An empty folder and cut navigation files check what is reported when
 * there is less to read.
 */
#include "disc/vorbisfile.h"
#include "tests/disc/disc_fixture.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Start and end of one chapter in seconds, filled in by v_vorbisfile_add_comment_func.
struct Chapter {
    double start, end;
};

// Lists the chapters of one title in the currently chosen set. The count is asked again on every
// pass, and each lookup must succeed.
std::vector<Chapter> chapters(int title) {
    std::vector<Chapter> list;
    for (int c = 0; c < v_vorbisfile_encode_setup_vbr_func(title); ++c) {
        Chapter chapter{};
        EXPECT_TRUE(v_vorbisfile_add_comment_func(title, c, &chapter.start, &chapter.end));
        list.push_back(chapter);
    }
    return list;
}

} // namespace

TEST(DiscNavigation, ReportsTitleSetsTitlesChaptersAndStreamNames) {
    ASSERT_TRUE(v_vorbisfile_open_func(PatternDisc().c_str(), 0, 0));
    ASSERT_EQ(v_vorbisfile_get_pin_func(), 2);

    v_vorbisfile_connect_pin_func(0);
    ASSERT_EQ(v_vorbisfile_tell_instance_reference_func(), 4);
    // One picture at 29.97 frames per second, about 0.0334 s. The last chapter's end may miss the
    // title length by this much.
    const double frame = 1001.0 / 30000.0;
    // Expected title lengths in seconds, each matched to within 0.1 s.
    double lengths[] = {32, 32, 6, 0.5};
    for (int t = 0; t < 4; ++t)
        EXPECT_NEAR(v_vorbisfile_tell_stream_len_func(t), lengths[t], 0.1) << t;
    std::vector<Chapter> first = chapters(0);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_DOUBLE_EQ(first[0].start, 0);
    // Chapter 2 starts at picture 301: 301 × 1001 / 30000 ≈ 10.043 s.
    EXPECT_NEAR(first[1].start, kChapter2Start, 1e-9);
    // Chapters touch, with no gap: the first ends exactly where the second begins.
    EXPECT_DOUBLE_EQ(first[0].end, first[1].start);
    EXPECT_NEAR(first[3].end - first[3].start, 2, 0.2);
    EXPECT_NEAR(first[3].end, v_vorbisfile_tell_stream_len_func(0), frame);
    std::vector<Chapter> third = chapters(2);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_LT(third[0].end - third[0].start, 1);

    ASSERT_EQ(v_vorbisfile_bitrate_addblock_func(0), 2);
    EXPECT_STREQ(v_vorbisfile_query_func(0, 0), "English AC3 2ch");
    EXPECT_STREQ(v_vorbisfile_query_func(0, 1), "French AC3 2ch");
    ASSERT_EQ(v_vorbisfile_tell_stream_uid_func(0), 2);
    EXPECT_STREQ(v_vorbisfile_packet_blocksize_func(0, 0), "English");
    EXPECT_STREQ(v_vorbisfile_packet_blocksize_func(0, 1), "French");

    // Choosing the second set changes every count and name asked below.
    v_vorbisfile_connect_pin_func(1);
    ASSERT_EQ(v_vorbisfile_tell_instance_reference_func(), 2);
    EXPECT_EQ(chapters(0).size(), 2u);
    ASSERT_EQ(v_vorbisfile_bitrate_addblock_func(0), 1);
    EXPECT_STREQ(v_vorbisfile_query_func(0, 0), "German MPEG 2ch");
    // The second set reports zero for the count that was two in the first set.
    EXPECT_EQ(v_vorbisfile_tell_stream_uid_func(0), 0);

    // Out-of-range questions get empty answers.
    EXPECT_EQ(v_vorbisfile_encode_setup_vbr_func(7), 0);
    // An out-of-range stream index gives an empty string, not a null pointer; EXPECT_STREQ would
    // fail on null.
    EXPECT_STREQ(v_vorbisfile_query_func(0, 5), "");
    double start = -1, end = -1;
    EXPECT_FALSE(v_vorbisfile_add_comment_func(0, 9, &start, &end));

    // 33 bytes hold a 32-character id plus the terminating null.
    char id[33];
    EXPECT_TRUE(v_vorbisfile_disc_id_func(PatternDisc().c_str(), id));
    EXPECT_EQ(std::string(id).size(), 32u);
    EXPECT_FALSE(v_vorbisfile_scrambled_func());
}

// A failed open must clear what an earlier open left, since the set and title counts read as zero
// afterwards.
TEST(DiscNavigation, FolderWithoutADiscOpensNothing) {
    std::string empty = testsupport::testHome() + "/empty/";
    std::filesystem::create_directories(empty);
    EXPECT_FALSE(v_vorbisfile_open_func(empty.c_str(), 0, 0));
    EXPECT_EQ(v_vorbisfile_get_pin_func(), 0);
    EXPECT_EQ(v_vorbisfile_tell_instance_reference_func(), 0);
    // Pre-filled with "x" so the check shows that the failed call empties the id.
    char id[33] = "x";
    EXPECT_FALSE(v_vorbisfile_disc_id_func(empty.c_str(), id));
    EXPECT_STREQ(id, "");
}

TEST(DiscNavigation, DamagedTitleSetFilesLoseOnlyTheirTitles) {
    // Cuts the first set's navigation file and its backup to 700 bytes. That set then lists no
    // titles, while the other set keeps its two.
    std::string disc = DamagedCopy(testsupport::testHome() + "/damaged", "VTS_01_0.IFO", 700);
    std::filesystem::resize_file(disc + "VIDEO_TS/VTS_01_0.BUP", 700);
    ASSERT_TRUE(v_vorbisfile_open_func(disc.c_str(), 0, 0));
    ASSERT_EQ(v_vorbisfile_get_pin_func(), 2);
    v_vorbisfile_connect_pin_func(0);
    EXPECT_EQ(v_vorbisfile_tell_instance_reference_func(), 0);
    v_vorbisfile_connect_pin_func(1);
    EXPECT_EQ(v_vorbisfile_tell_instance_reference_func(), 2);
    // With the disc-wide navigation file and its backup both cut to 100 bytes, the whole disc is
    // refused.
    std::string noMenu = DamagedCopy(testsupport::testHome() + "/nomenu", "VIDEO_TS.IFO", 100);
    std::filesystem::resize_file(noMenu + "VIDEO_TS/VIDEO_TS.BUP", 100);
    EXPECT_FALSE(v_vorbisfile_open_func(noMenu.c_str(), 0, 0));
}
