/*
 * Checks how a movie folder becomes rows, how each movie pairs with its thumbnail, how sizes are
 * shown, how a picture is fitted into a box, and how thumbnail decoding refuses bad or slow
 * pictures. Each test builds its files in a fresh folder with the fixture helpers, calls the
 * listing or decoding functions directly, and compares the rows or pixels it gets with expected
 * values. Pixel checks allow a small tolerance, because the fixture's JPEGs lose a little colour.
 */
#include "pspmanager/fit_rect.h"
#include "pspmanager/movie_listing.h"
#include "pspmanager/thumbnail_decoder.h"
#include "tests/pspmanager/psp_fixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pspfixture;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};
// Decoded pictures hold three bytes per pixel in red, green, blue order, reached through Row(y); x
// and y must lie inside the picture.
Rgb PixelAt(const Picture& picture, int x, int y) {
    const uint8_t* p = picture.Row(y) + x * 3;
    return {p[0], p[1], p[2]};
}
// Allows each channel to differ by up to 7, since the fixture writes lossy JPEG at quality 95 and
// a flat colour comes back only approximately.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
}

} // namespace

TEST(MovieListing, PairsMoviesWithThumbnailsByNameAndListsEachFileOnce) {
    const std::string folder = FreshFolder("pairing");
    // This movie's extension is lower-case .mp4, yet it is expected to pair with the upper-case
    // M4V00001.THM.
    WriteFile(folder + "M4V00001.mp4", 1000);
    WriteJpeg(folder + "M4V00001.THM", 160, 120, 200, 0, 0);
    WriteFile(folder + "M4V00002.MP4", 1000);
    // A thumbnail with no movie beside it is expected to give no row.
    WriteJpeg(folder + "M4V00003.THM", 160, 120, 0, 200, 0);
    WritePair(folder, "M4V00004", 1000, 0, 0, 200);
    WriteFile(folder + "clip.Mp4", 1000);
    WriteFile(folder + "mp4notes.txt", 10);
    WritePair(folder, "mp4clip", 1000, 0, 0, 200);
    fs::create_directory(folder + "folder.MP4");
    // Hidden names are files still being written: a rip's draft, a copy's temporary.
    WriteFile(folder + ".M4V00005.MP4", 1000);
    WriteFile(folder + ".dravik-aMP4bc-movie", 1000);
    // A FIFO under a thumbnail's or movie's name is neither listed nor opened.
    WriteFile(folder + "x.MP4", 1000);
    // Opening a FIFO for reading waits for a writer, so a listing that opened one would hang
    // instead of going on.
    ASSERT_EQ(::mkfifo((folder + "x.THM").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder + "y.MP4").c_str(), 0600), 0);

    std::vector<MovieRow> rows = ListMovies(folder);
    struct Expected {
        const char* movie;
        const char* thumbnail;
        bool picture;
    };
    // Rows are expected in byte order of name, so upper-case names come first. M4V00003.THM,
    // clip.Mp4, folder.MP4, y.MP4 and both hidden names are expected to be absent.
    const std::vector<Expected> expected = {{"M4V00001.mp4", "M4V00001.THM", true},
                                            {"M4V00002.MP4", "", false},
                                            {"M4V00004.MP4", "M4V00004.THM", true},
                                            {"mp4clip.MP4", "mp4clip.THM", true},
                                            {"mp4notes.txt", "", false},
                                            {"x.MP4", "", false}};
    // Asserted rather than expected, because the loop indexes expected with i and would run past
    // its end if there were more rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].movieName, expected[i].movie) << i;
        EXPECT_EQ(rows[i].thumbnailName, expected[i].thumbnail) << i;
        EXPECT_EQ(rows[i].picture.has_value(), expected[i].picture) << i;
    }
}

TEST(MovieListing, SizeIsThePairTogetherInMegabytes) {
    const std::string folder = FreshFolder("sizes");
    WriteFile(folder + "M4V00001.MP4", 10485760);
    WriteFile(folder + "M4V00001.THM", 4096);
    // The thumbnail's bytes count towards the row's size: 10485760 + 4096 = 10489856.
    std::vector<MovieRow> rows = ListMovies(folder, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].bytes, 10485760u + 4096u);
    // SizeText divides bytes by 1048576 and shows two decimals: 10489856 gives 10.0039, shown as
    // 10.00, and 1572864 gives exactly 1.50.
    EXPECT_EQ(SizeText(rows[0].bytes), "10.00");
    EXPECT_EQ(SizeText(0), "0.00");
    EXPECT_EQ(SizeText(1572864), "1.50");
    // A folder that does not exist yields no rows rather than an error.
    EXPECT_TRUE(ListMovies(folder + "missing/").empty());
}

TEST(MovieListing, ThumbnailPathChangesOnlyTheFileNamesExtension) {
    // Only the extension of the last path component counts, so a directory named a.mp4 makes no
    // difference. MP4 and mp4 become THM and thm in the same case, while a mixed-case extension,
    // another extension or none gives an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/a.mp4/M4V1.MP4", "/x/a.mp4/M4V1.THM"},
        {"/x/a.MP4/b.mp4", "/x/a.MP4/b.thm"},
        {"/x/a.mp4/noextension", ""},
        {"/x/mp4notes.txt", ""},
        {"/x/clip.Mp4", ""},
    };
    for (const auto& [movie, thumbnail] : cases)
        EXPECT_EQ(ThumbnailPathOf(movie), thumbnail) << movie;
}

TEST(FitRect, ShrinksLargerPicturesKeepingAspectAndCentresSmallerOnes) {
    // In the 80 x 60 box, 320 x 120 scales by 0.25 to 80 x 30 at y = (60 - 30) / 2 = 15, and 60 x
    // 120 scales by 0.5 to 30 x 60 at x = 25. With the last argument true, 40 x 30 is enlarged to
    // fill the box. A zero-sized picture or box gives an empty rect.
    const FitRect box{0, 0, 80, 60};
    EXPECT_EQ(FitRectKeepAspect(box, 160, 120, false), (FitRect{0, 0, 80, 60}));
    EXPECT_EQ(FitRectKeepAspect(box, 40, 30, false), (FitRect{20, 15, 40, 30}));
    EXPECT_EQ(FitRectKeepAspect(box, 320, 120, false), (FitRect{0, 15, 80, 30}));
    EXPECT_EQ(FitRectKeepAspect(box, 60, 120, false), (FitRect{25, 0, 30, 60}));
    EXPECT_EQ(FitRectKeepAspect(box, 40, 30, true), (FitRect{0, 0, 80, 60}));
    EXPECT_EQ(FitRectKeepAspect(box, 0, 30, false), FitRect{});
    EXPECT_EQ(FitRectKeepAspect(FitRect{0, 0, 0, 60}, 40, 30, false), FitRect{});
}

TEST(Thumbnail, FullSizeThumbnailFillsTheBoxAndSmallOneIsKeptAndCentred) {
    const std::string folder = FreshFolder("pictures");
    WriteJpeg(folder + "full.THM", 160, 120, 220, 30, 30);
    WriteJpeg(folder + "small.THM", 40, 30, 30, 220, 30);
    WriteJpeg(folder + "large.THM", 1600, 1200, 30, 30, 220);

    // The result has the box's size: 160 x 120 halves exactly to 80 x 60, so both corners and the
    // centre carry the colour.
    std::optional<Picture> full = LoadFittedThumbnail(80, 60, folder + "full.THM");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->width, 80);
    EXPECT_EQ(full->height, 60);
    for (auto [x, y] : {std::pair{0, 0}, {79, 59}, {40, 30}})
        EXPECT_TRUE(Near(PixelAt(*full, x, y), {220, 30, 30})) << x << "," << y;

    std::optional<Picture> small = LoadFittedThumbnail(80, 60, folder + "small.THM");
    ASSERT_TRUE(small);
    // The 40 x 30 picture keeps its size and covers (20, 15) through (59, 44); the pixels just
    // left of it, right of it and above it are black margin.
    EXPECT_TRUE(Near(PixelAt(*small, 20, 15), {30, 220, 30}));
    EXPECT_TRUE(Near(PixelAt(*small, 59, 44), {30, 220, 30}));
    EXPECT_TRUE(Near(PixelAt(*small, 19, 15), {0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(*small, 60, 44), {0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(*small, 20, 14), {0, 0, 0}));

    std::optional<Picture> large = LoadFittedThumbnail(80, 60, folder + "large.THM");
    ASSERT_TRUE(large);
    // The 1600 x 1200 picture shrinks by a factor of 20 to fill the box, so even its last pixel is
    // coloured.
    EXPECT_TRUE(Near(PixelAt(*large, 79, 59), {30, 30, 220}));
}

TEST(Thumbnail, UntrustedPicturesGiveNoPicture) {
    const std::string folder = FreshFolder("hostile");
    WriteJpeg(folder + "good.THM", 160, 120, 10, 10, 10);
    std::string good;
    {
        std::ifstream in(folder + "good.THM", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(folder + "truncated.THM", std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(folder + "text.THM") << "not a picture at all";
    WriteFile(folder + "empty.THM", 0);
    WriteJpeg(folder + "huge.THM", kLargestThumbnailSide + 8, 8, 10, 10, 10);
    WriteFile(folder + "bigfile.THM", kLargestThumbnailFileBytes + 1);
    ASSERT_EQ(::mkfifo((folder + "fifo.THM").c_str(), 0600), 0);
    fs::create_directory(folder + "folder.THM");

    for (const char* name : {"truncated.THM", "text.THM", "empty.THM", "huge.THM", "bigfile.THM",
                             "fifo.THM", "folder.THM", "missing.THM"})
        EXPECT_FALSE(LoadFittedThumbnail(80, 60, folder + name)) << name;
    // The untouched original still decodes, so each refusal above comes from that file's own flaw
    // and not from the folder.
    EXPECT_TRUE(LoadFittedThumbnail(80, 60, folder + "good.THM"));
}

TEST(Thumbnail, PicturesThatWouldTakeLongToDecodeAreRefusedQuickly) {
    const std::string folder = FreshFolder("slow");
    WriteManyScanJpeg(folder + "thousands.THM", 4096, 4088, 3327);
    WriteManyScanJpeg(folder + "limit.THM", 160, 120, 100);
    WriteManyScanJpeg(folder + "beyond.THM", 160, 120, 101);
    WriteManyScanJpeg(folder + "large.THM", 4096, 4088, 90);
    // Set before the call, so the stop case is expected to fail even on the small picture that
    // otherwise decodes.
    std::atomic<bool> stopped{true};
    struct Case {
        const char* name;
        ThumbnailLimits limits;
        bool decodes;
    };
    // 100 scans at 160 x 120 decode and 101 do not, so the default limit is 100 scans. 90 scans at
    // 4096 x 4088 decode by default but not within a 20 ms budget.
    const Case cases[] = {
        {"thousands.THM", {}, false},
        {"limit.THM", {}, true},
        {"beyond.THM", {}, false},
        {"large.THM", {}, true},
        {"large.THM", {.budget = std::chrono::milliseconds(20)}, false},
        {"limit.THM", {.stop = &stopped}, false},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<Picture> picture = LoadFittedThumbnail(80, 60, folder + c.name, c.limits);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(picture.has_value(), c.decodes) << c.name;
        if (!c.decodes) {
            // Goal 100 ms, held at twice it: the many-scan picture takes ~7 s to decode.
            EXPECT_LT(took, std::chrono::milliseconds(200)) << c.name;
        }
    }
    // The slow picture is small on disk, so its cost lies in its scans rather than in the bytes
    // read.
    EXPECT_LT(fs::file_size(folder + "thousands.THM"), 200u * 1024);
}
