/*
 * Checks planning and copying of movie pairs between folders, deletion of pairs, and progress
 * reports. Each test lists a source folder with ListMovies, turns the rows into a plan with
 * PlanPairCopies, and runs the plan with CopyPairs. It then compares the destination's sorted file
 * names and the returned failure texts, where an empty list means success. CopyPairs can take a
 * callback that hears the bytes copied so far and returns true to go on; the tests use it to watch
 * progress and to remove the destination during a copy.
 */
#include "pspmanager/movie_transfer.h"
#include "tests/pspmanager/psp_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace pspfixture;
namespace fs = std::filesystem;

namespace {

// Sorted so that the comparison does not depend on the order in which the directory yields its
// entries.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(MovieTransfer, NameClashMovesThePairOnTogetherAndOverwritesNothing) {
    struct Case {
        const char* source;
        std::vector<std::string> atTarget;
        std::vector<std::string> expected;
    };
    // Each case gives a source pair, the names already in the target, and the target's expected
    // names. A clash on either the movie or the thumbnail, whatever the case of its extension,
    // moves both files to the next free number. A name without a number gets " (2)".
    const Case cases[] = {
        {"M4V00004", {}, {"M4V00004.MP4", "M4V00004.THM"}},
        // A PSP movie takes the next free number, which the PSP still shows.
        {"M4V00004", {"M4V00004.MP4"}, {"M4V00004.MP4", "M4V00005.MP4", "M4V00005.THM"}},
        {"M4V00004", {"M4V00004.THM"}, {"M4V00004.THM", "M4V00005.MP4", "M4V00005.THM"}},
        {"M4V00004",
         {"M4V00004.mp4", "M4V00005.thm"},
         {"M4V00004.mp4", "M4V00005.thm", "M4V00006.MP4", "M4V00006.THM"}},
        {"clip", {"clip.MP4"}, {"clip (2).MP4", "clip (2).THM", "clip.MP4"}},
    };
    for (const Case& c : cases) {
        const std::string from = FreshFolder("clash/from");
        WritePair(from, c.source, 5000, 1, 2, 3);
        const std::string to = FreshFolder("clash/to");
        for (const std::string& name : c.atTarget)
            std::ofstream(to + name) << "old";
        std::vector<PairCopy> plan = PlanPairCopies(from, ListMovies(from, false), to);
        EXPECT_TRUE(CopyPairs(plan).empty());
        EXPECT_EQ(Names(to), c.expected);
        // Files that were already there keep their old contents, so nothing was overwritten.
        for (const std::string& name : c.atTarget)
            EXPECT_EQ(Contents(to + name), "old") << name;
    }
}

TEST(MovieTransfer, TakesEachFileOnceAndSkipsAMissingThumbnailQuietly) {
    const std::string from = FreshFolder("once/from");
    const std::string to = FreshFolder("once/to");
    WritePair(from, "M4V00001", 100, 1, 2, 3);
    WritePair(from, "M4V00002", 100, 1, 2, 3);
    std::vector<MovieRow> rows = ListMovies(from, false);
    // A duplicated row is expected to give one plan entry, not two.
    rows.push_back(rows[0]);
    // Removed after listing, so the row still names a thumbnail that no longer exists.
    fs::remove(from + "M4V00002.THM");
    std::vector<PairCopy> plan = PlanPairCopies(from, rows, to);
    EXPECT_EQ(plan.size(), 2u);
    EXPECT_TRUE(CopyPairs(plan).empty());
    EXPECT_EQ(Names(to),
              (std::vector<std::string>{"M4V00001.MP4", "M4V00001.THM", "M4V00002.MP4"}));

    // A "movie" named as its own thumbnail is deleted once, without a failure.
    std::ofstream(to + "odd") << "x";
    EXPECT_TRUE(DeletePairs(to, {MovieRow{"odd", "odd", 0, {}}}).empty());
    EXPECT_FALSE(fs::exists(to + "odd"));
}

TEST(MovieTransfer, CopyIntoAFolderRemovedMidwayLeavesNoFileAndSaysWhy) {
    const std::string from = FreshFolder("midway/from");
    const std::string to = FreshFolder("midway/to");
    WritePair(from, "M4V00001", 20 << 20, 1, 2, 3);
    std::vector<PairCopy> plan = PlanPairCopies(from, ListMovies(from, false), to);
    bool removed = false;
    // On its first call the callback deletes the whole destination; returning true asks the copy
    // to go on.
    std::vector<std::string> failures = CopyPairs(plan, [&](uint64_t) {
        if (!removed)
            removed = fs::remove_all(to) > 0;
        return true;
    });
    ASSERT_TRUE(removed);
    ASSERT_EQ(failures.size(), 1u);
    // The failure text names the file and carries the system's error message.
    EXPECT_EQ(failures[0], "Could not copy \"M4V00001.MP4\": No such file or directory");
    // The destination is not recreated, and the source pair is left as it was.
    EXPECT_FALSE(fs::exists(to));
    EXPECT_EQ(Names(from), (std::vector<std::string>{"M4V00001.MP4", "M4V00001.THM"}));
}

TEST(MovieTransfer, DeleteRemovesOnlyTheSelectedPairsAndReportsWhatFailed) {
    const std::string folder = FreshFolder("delete");
    WritePair(folder, "M4V00001", 100, 1, 2, 3);
    WritePair(folder, "M4V00002", 100, 1, 2, 3);
    std::ofstream(folder + "M4V00001.MP4.bak") << "keep";
    std::vector<MovieRow> rows = ListMovies(folder, false);
    ASSERT_EQ(rows[0].movieName, "M4V00001.MP4");
    // M4V00009.MP4 does not exist, so deleting it is expected to fail and be reported, while the
    // real pair is still deleted.
    std::vector<MovieRow> selected = {rows[0], MovieRow{"M4V00009.MP4", "", 0, {}}};
    std::vector<std::string> failures = DeletePairs(folder, selected);
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "Could not delete \"M4V00009.MP4\": No such file or directory"}));
    // M4V00001.MP4.bak starts with the selected movie's name but is kept.
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{"M4V00001.MP4.bak", "M4V00002.MP4", "M4V00002.THM"}));
}

TEST(MovieTransfer, ProgressCountsTheWholePlan) {
    const std::string from = FreshFolder("progress/from");
    const std::string to = FreshFolder("progress/to");
    WritePair(from, "M4V00001", 9 << 20, 1, 2, 3);
    WritePair(from, "M4V00002", 3 << 20, 1, 2, 3);
    std::vector<PairCopy> plan = PlanPairCopies(from, ListMovies(from, false), to);
    const uint64_t total = PlanBytes(plan);
    // Two movies of 9 MiB and 3 MiB plus two thumbnails, so the plan's total is more than 12 MiB.
    EXPECT_GT(total, uint64_t{12 << 20});
    std::vector<uint64_t> heard;
    EXPECT_TRUE(CopyPairs(plan, [&](uint64_t bytes) {
                    heard.push_back(bytes);
                    return true;
                }).empty());
    ASSERT_FALSE(heard.empty());
    // The callback hears a running total across the whole plan, not one per file, and it ends at
    // PlanBytes.
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), total);
}
