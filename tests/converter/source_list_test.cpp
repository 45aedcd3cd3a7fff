/*
 * Tests SourceList, which holds the session's items and a selection over them, and SourceCellOf,
 * which gives each column's cell for an item. A probe callback supplies a file's length or the
 * reason it cannot be read, and a clock callback supplies the second that file numbers are drawn
 * from. Adding, removing, selecting, ticking and range changes all report whether they happened,
 * and they refuse while the session is converting.
 */
#include "converter/source_cells.h"
#include "converter/source_list.h"
#include "profiles/device_table.h"
#include "tests/runner/fake_host.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <map>
#include <sstream>

namespace {

// Files the fake media library knows: their length, or unreadable when missing.
class SourceListTest : public testing::Test {
protected:
    // The probe reports any path missing from this map as unreadable. still.avi is readable but
    // has a length of 0.
    std::map<std::string, double> lengths = {{"/v/a.avi", 60},
                                             {"/v/b.mp4", 30},
                                             {"/v/c.mov", 90},
                                             {"/w/a.avi", 10},
                                             {"/v/still.avi", 0}};
    FakeHost host;
    ConversionSession session{host, "/tools/"};
    // The clock is fixed, so every item is added in the same second and the list itself must keep
    // the file numbers apart.
    SourceList list{session,
                    [this](const std::string& path) {
                        SourceProbe probe;
                        auto known = lengths.find(path);
                        probe.readable = known != lengths.end();
                        probe.seconds = probe.readable ? known->second : 0;
                        probe.error = probe.readable ? "" : "Invalid data found when processing";
                        return probe;
                    },
                    [] { return std::time_t(1700000000); }};

    // Fails at the first path that is refused and prints that path.
    void AddAll(std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            ASSERT_EQ(list.Add(path), "") << path;
    }
};

TEST_F(SourceListTest, AddingAppendsTickedWholeRangeItemsAndSelectsTheNewOne) {
    AddAll({"/v/a.avi", "/v/b.mp4"});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Selected(), 1);
    const SourceItem& b = list.At(1);
    EXPECT_EQ(b.outputName, "b");
    EXPECT_EQ(b.beginSeconds, 0);
    EXPECT_EQ(b.endSeconds, 30);
    EXPECT_TRUE(b.checked);
    // Added in the same second: the movie numbers still differ.
    EXPECT_NE(list.At(0).fileNumber, b.fileNumber);
}

TEST_F(SourceListTest, AFileTheMediaLibraryCannotOpenIsNotAddedAndTheReasonIsGiven) {
    AddAll({"/v/a.avi"});
    // The probe's error text comes back as the reason, nothing is added, and the selection stays
    // on the existing item.
    std::string reason = list.Add("/v/notes.txt");
    EXPECT_EQ(reason, "Invalid data found when processing");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Selected(), 0);
    // The message names the file by its base name only.
    EXPECT_EQ(NotAddedMessage("/v/notes.txt", reason),
              "\"notes.txt\" was not added: Invalid data found when processing");
}

TEST_F(SourceListTest, AFileWithoutLengthIsAddedWithAnEmptyRange) {
    // A length of 0 still adds the item, with a range from 0 to 0.
    AddAll({"/v/still.avi"});
    EXPECT_EQ(list.At(0).beginSeconds, 0);
    EXPECT_EQ(list.At(0).endSeconds, 0);
}

TEST_F(SourceListTest, TheSameNameTwiceGetsASuffixSoTwoItemsNeverWriteOneFile) {
    // /w/a.avi is in another folder but has the same stem, so it also gets a suffix: a, a_2, a_3,
    // then b, which is unique.
    AddAll({"/v/a.avi", "/v/a.avi", "/w/a.avi", "/v/b.mp4"});
    EXPECT_EQ(list.At(0).outputName, "a");
    EXPECT_EQ(list.At(1).outputName, "a_2");
    EXPECT_EQ(list.At(2).outputName, "a_3");
    EXPECT_EQ(list.At(2).title, "a_3");
    EXPECT_EQ(list.At(3).outputName, "b");
    ConversionChoices pmp;
    pmp.device = kDevicePmp;
    // The PMP output name is built from the suffixed name.
    EXPECT_EQ(SourceCellOf(list.At(1), kOutputColumn, pmp).text, "a_2.pmp");
    // A removed name is free again.
    ASSERT_TRUE(list.Select(0));
    ASSERT_TRUE(list.RemoveSelected());
    AddAll({"/v/a.avi"});
    EXPECT_EQ(list.At(3).outputName, "a");
}

TEST_F(SourceListTest, RemovingSelectsTheRowThatMovedUpOrTheNewLastAndEmptiesToNoSelection) {
    AddAll({"/v/a.avi", "/v/b.mp4", "/v/c.mov"});
    // Starting from a, b, c with b selected, removing b moves c up to row 1, which stays selected.
    // Removing c leaves a at row 0, removing a leaves no selection (-1), and removing from an
    // empty list fails.
    ASSERT_TRUE(list.Select(1));
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.At(1).sourcePath, "/v/c.mov");
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_EQ(list.Selected(), 0);
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_FALSE(list.RemoveSelected());

    AddAll({"/v/a.avi", "/v/b.mp4"});
    ASSERT_TRUE(list.RemoveAll());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.SelectedItem(), nullptr);
}

TEST_F(SourceListTest, KeysMoveTheSelectionWithinTheList) {
    // Six items give rows 0 to 5. The page keys move three rows, and every move is clamped to the
    // list.
    for (int i = 0; i < 6; ++i)
        lengths["/v/" + std::to_string(i) + ".avi"] = 5;
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(list.Add("/v/" + std::to_string(i) + ".avi"), "");
    using K = SourceList::Key;
    const struct {
        int from;
        K key;
        int to;
    } cases[] = {
        {2, K::Up, 1},       {0, K::Up, 0},       {2, K::Down, 3},   {5, K::Down, 5},
        {1, K::PageDown, 4}, {4, K::PageDown, 5}, {4, K::PageUp, 1}, {2, K::PageUp, 0},
        {3, K::Home, 0},     {1, K::End, 5},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(list.Select(c.from));
        EXPECT_EQ(list.RowForKey(c.key), c.to) << c.from << " " << static_cast<int>(c.key);
    }
    ASSERT_TRUE(list.RemoveAll());
    // An empty list has no row to move to.
    EXPECT_EQ(list.RowForKey(K::Down), std::nullopt);
}

TEST_F(SourceListTest, TheSliderSetsTheSelectedItemsRangeAndThePreviewFollowsWhenADragEnds) {
    AddAll({"/v/a.avi", "/v/b.mp4"});
    ASSERT_TRUE(list.Select(0));
    // The range is stored during a drag, but a preview time comes back only when the drag ends.
    // With 1 that time is the end, with 0 and 2 it is the beginning, and with 2 both ends are
    // stored.
    EXPECT_EQ(list.ChangeRange(1, false, 0, 41), std::nullopt) << "during the drag";
    EXPECT_EQ(list.At(0).endSeconds, 41);
    EXPECT_EQ(list.ChangeRange(1, true, 0, 40), 40.0) << "the right end: preview at the end";
    EXPECT_EQ(list.ChangeRange(0, true, 12, 40), 12.0);
    EXPECT_EQ(list.ChangeRange(2, true, 15, 43), 15.0);
    EXPECT_EQ(list.At(0).beginSeconds, 15);
    EXPECT_EQ(list.At(0).endSeconds, 43);
    EXPECT_EQ(list.At(1).endSeconds, 30) << "other items keep theirs";
}

TEST_F(SourceListTest, WhileConvertingNothingChanges) {
    AddAll({"/v/a.avi", "/v/b.mp4"});
    ASSERT_TRUE(list.Select(0));
    // Setting the flag directly puts the list in its converting state. Every call below must then
    // fail and leave the items, the selection and the tick as they were.
    session.converting = true;
    // Add refuses with a non-empty reason instead of adding.
    EXPECT_NE(list.Add("/v/c.mov"), "");
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_FALSE(list.RemoveAll());
    EXPECT_FALSE(list.Select(1));
    EXPECT_FALSE(list.ToggleChecked(0));
    EXPECT_EQ(list.ChangeRange(2, true, 5, 6), std::nullopt);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.At(0).checked);
    EXPECT_EQ(list.At(0).endSeconds, 60);
}

TEST_F(SourceListTest, TheTickBoxFlips) {
    AddAll({"/v/a.avi"});
    ASSERT_TRUE(list.ToggleChecked(0));
    EXPECT_FALSE(list.At(0).checked);
    EXPECT_FALSE(SourceCellOf(list.At(0), kTickColumn, {}).checked);
    ASSERT_TRUE(list.ToggleChecked(0));
    EXPECT_TRUE(SourceCellOf(list.At(0), kTickColumn, {}).checked);
    // Row 3 does not exist, so the toggle fails.
    EXPECT_FALSE(list.ToggleChecked(3));
}

TEST(SourceCells, ColumnsShowTheFileRangeOutputAndProgress) {
    SourceItem item;
    item.sourcePath = "/films/Été/holiday.part1.rmvb";
    item.outputName = "holiday.part1";
    // Times show as whole seconds, cut rather than rounded: 61.9 s shows 00:01:01, and 3725 s is 1
    // h 2 min 5 s.
    item.beginSeconds = 61.9;
    item.endSeconds = 3725;
    item.fileNumber = 12345;
    ConversionChoices choices;
    choices.device = kDevicePsp;
    choices.listPosition = 0;
    // Column 1 shows the source's file name without its folder.
    EXPECT_EQ(SourceCellOf(item, 1, choices).text, "holiday.part1.rmvb");
    EXPECT_EQ(SourceCellOf(item, kBeginColumn, choices).text, "00:01:01");
    EXPECT_EQ(SourceCellOf(item, kEndColumn, choices).text, "01:02:05");
    EXPECT_EQ(SourceCellOf(item, kOutputColumn, choices).text, "M4V12345.MP4");
    // Position 16 switches the PSP prefix from M4V to MAQ. The 3GP2 AAC type then uses the .3g2
    // extension with the output name.
    choices.listPosition = 16;
    EXPECT_EQ(SourceCellOf(item, kOutputColumn, choices).text, "MAQ12345.MP4");
    choices.device = kDevice3gp;
    choices.type3gp = kType3gp2Aac;
    EXPECT_EQ(SourceCellOf(item, kOutputColumn, choices).text, "holiday.part1.3g2");

    // A failed item's progress cell is "Failed: " followed by the stored reason.
    item.status = kStatusFailed;
    item.failureReason = "cannot read the source file: No such file or directory";
    EXPECT_EQ(SourceCellOf(item, kProgressColumn, choices).text,
              "Failed: cannot read the source file: No such file or directory");
    item.status = kStatusConverting;
    item.needsIntermediate = 0;
    item.beginSeconds = 0;
    item.endSeconds = 100;
    // 40 s of a 100 s range gives a bar of 40, and 2048 KB shows as 2.00MB.
    item.currentSeconds = 40;
    item.sizeKB = 2048;
    item.framesPerSecond = 25;
    SourceCell progress = SourceCellOf(item, kProgressColumn, choices);
    EXPECT_EQ(progress.barPosition, 40);
    EXPECT_EQ(progress.text, "00:00:40    2.00MB    25.00Frames/s      %40 ");
}

// The patterns of the filter's first group, as a file dialog matches them (fnmatch).
bool FirstGroupTakes(const std::string& filter, const std::string& name) {
    // Uses the text before the first ";;" and the patterns between its first pair of parentheses,
    // split on spaces. fnmatch with flags 0 compares case, so upper- and mixed-case names match
    // only if the patterns themselves accept either case.
    const std::string first = filter.substr(0, filter.find(";;"));
    const std::size_t open = first.find('(');
    std::istringstream patterns(first.substr(open + 1, first.find(')') - open - 1));
    std::string pattern;
    while (patterns >> pattern)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

TEST(SourceFileFilter, TakesEveryConvertedFormatWhateverTheCaseOfItsName) {
    const std::string filter = SourceFileFilter();
    EXPECT_TRUE(filter.starts_with("Support Video Files ("));
    for (std::string extension : {"rm", "rmvb", "avi", "mpg", "mpeg", "vob", "wmv", "wma", "asf",
                                  "mov", "qt", "flv", "3gp", "mp4", "mkv", "webm"}) {
        std::string upper = extension;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(FirstGroupTakes(filter, "clip." + extension)) << extension;
        EXPECT_TRUE(FirstGroupTakes(filter, "CLIP." + upper)) << extension;
    }
    EXPECT_TRUE(FirstGroupTakes(filter, "Holiday.RmVb"));
    EXPECT_FALSE(FirstGroupTakes(filter, "notes.txt"));
    // A name with .avi followed by another extension must not match.
    EXPECT_FALSE(FirstGroupTakes(filter, "clip.avi.part"));
    EXPECT_NE(filter.find(";;Flash Video Files ("), std::string::npos);
    // The last group takes any file.
    EXPECT_TRUE(filter.ends_with(";;All files (*)"));
}

} // namespace
