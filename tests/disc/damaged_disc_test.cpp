// Damaged navigation files: the disc opens from the backup copy, loses only the damaged
// titles, or is refused; it never crashes.
#include "disc/vorbisfile.h"
#include "tests/disc/disc_fixture.h"
#include "tests/support/test_environment.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr uint64_t kSector = 2048;

std::string file(const std::string& disc, const char* name) {
    return disc + "VIDEO_TS/" + name;
}

// The manager file cut a few bytes into its title table.
void cutTitleTable(const std::string& path) {
    std::filesystem::resize_file(path, ReadBigEndian(path, 0xc4, 4) * kSector + 12);
}

// The first program chain's pointer with one byte changed, so that it points past the table.
void breakFirstChainPointer(const std::string& path) {
    uint64_t table = ReadBigEndian(path, 0xcc, 4) * kSector;
    WriteBigEndian(path, table + 12, 1, 0x7f);
}

// The first program chain without its cell table.
void dropFirstChainCells(const std::string& path) {
    uint64_t table = ReadBigEndian(path, 0xcc, 4) * kSector;
    uint64_t chain = table + ReadBigEndian(path, table + 12, 4);
    WriteBigEndian(path, chain + 232, 2, 0);
}

struct Damage {
    const char* name;
    const char* file;
    std::function<void(const std::string&)> damage;
    bool backupToo;
    bool opens;
    int firstSetTitles; // of the titles the catalogue lists (a second or longer)
};

int listedTitles(int titleSet) {
    v_vorbisfile_connect_pin_func(titleSet);
    int listed = 0;
    for (int t = 0; t < v_vorbisfile_tell_instance_reference_func(); ++t)
        listed += v_vorbisfile_tell_stream_len_func(t) >= 1;
    return listed;
}

} // namespace

TEST(DamagedDisc, OpensFromTheBackupLosesDamagedTitlesOrIsRefused) {
    const Damage cases[] = {
        {"title table cut, backup sound", "VIDEO_TS", cutTitleTable, false, true, 3},
        {"title table cut in both", "VIDEO_TS", cutTitleTable, true, false, 0},
        {"chain pointer changed, backup sound", "VTS_01_0", breakFirstChainPointer, false, true, 3},
        {"chain pointer changed in both", "VTS_01_0", breakFirstChainPointer, true, true, 0},
        {"title without its cell table", "VTS_01_0", dropFirstChainCells, true, true, 2},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        std::string disc = DiscCopy(testsupport::homeFile("damaged"));
        c.damage(file(disc, (std::string(c.file) + ".IFO").c_str()));
        if (c.backupToo)
            c.damage(file(disc, (std::string(c.file) + ".BUP").c_str()));
        ASSERT_EQ(v_vorbisfile_open_func(disc.c_str(), 0, 0) != 0, c.opens);
        if (!c.opens) {
            EXPECT_EQ(v_vorbisfile_get_pin_func(), 0);
            continue;
        }
        ASSERT_EQ(v_vorbisfile_get_pin_func(), 2);
        EXPECT_EQ(listedTitles(0), c.firstSetTitles);
        EXPECT_EQ(listedTitles(1), 2); // the other title set is untouched
    }
}

TEST(DamagedDisc, TitleWithoutCellsCannotBePreviewed) {
    std::string disc = DiscCopy(testsupport::homeFile("nocells"));
    dropFirstChainCells(file(disc, "VTS_01_0.IFO"));
    dropFirstChainCells(file(disc, "VTS_01_0.BUP"));
    ASSERT_TRUE(v_vorbisfile_open_func(disc.c_str(), 0, 0));
    v_vorbisfile_connect_pin_func(0);
    EXPECT_EQ(v_vorbisfile_encode_setup_vbr_func(0), 0);
    int width = 0, height = 0, rate = 0;
    EXPECT_FALSE(v_vorbisfile_run_func(0, 0, 0, 0, &width, &height, 3, &rate));
    EXPECT_TRUE(v_vorbisfile_run_func(0, 1, 0, 0, &width, &height, 3, &rate));
    v_vorbisfile_disconnect_func();
}

TEST(DamagedDisc, EmptyOrMissingPathsOpenNothing) {
    char id[33] = "x";
    for (const char* path : {"", static_cast<const char*>(nullptr), "/no/such/disc/"}) {
        EXPECT_FALSE(v_vorbisfile_open_func(path, 0, 0));
        EXPECT_FALSE(v_vorbisfile_disc_id_func(path, id));
        EXPECT_STREQ(id, "");
    }
}
