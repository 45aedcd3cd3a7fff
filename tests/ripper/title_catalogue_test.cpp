/*
 * Drives the title catalogue over a fake disc library and a recording UI. It checks the rows
 * listed from a disc, how bad paths are refused, and how selecting, ranging and preview requests
 * read those rows. Each test opens the fixture's folder, for which the library reports two title
 * sets. It then reads the rows, slider states, UI messages and library counters. Reopening the
 * listed disc, a refusal or a running conversion must each leave the listed rows and the disc path
 * as they were.
 */
#include "platform/user_folders.h"
#include "ripper/preview_request.h"
#include "ripper/title_catalogue.h"
#include "tests/ripper/fake_ripper_parts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

struct CatalogueTest : testing::Test {
    FakeDiscLibrary library;
    RecordingUi ui;
    // The recording UI is passed for both UI arguments, so every prompt and message lands in one
    // place.
    CTitleCatalogue catalogue{library, ui, ui};
    std::string folder = UserConfigFolder() + "/disc";

    CatalogueTest() {
        std::filesystem::create_directories(folder);
        // There are two title sets. The first holds a 100.4 s title with three chapters (one of
        // them 0.5 s long), a 0.6 s title and a 7300 s title. The second holds a 7300 s title with
        // no tracks and a 25 s title.
        library.sets = {
            {{100.4,
              {{0, 40}, {40, 40.5}, {40.5, 100.4}},
              {"English AC3 2ch", "French AC3 2ch"},
              {"English", "German"}},
             {0.6, {{0, 0.6}}, {"English AC3 2ch"}, {}},
             {7300, {{0, 7300}}, {"English AC3 2ch"}, {}}},
            {{7300, {{0, 3600}, {3600, 7300}}, {}, {}}, {25, {{0, 25}}, {"Mono"}, {"Sub"}}},
        };
    }
};

} // namespace

TEST_F(CatalogueTest, ListsTheRowsTheRulesGive) {
    ui.folderAnswer = folder;
    catalogue.OpenDisc();
    EXPECT_EQ(ui.browseTitle, "Open DVD Movie from DVD ROM or hard disk");
    EXPECT_EQ(catalogue.DiscPath(), folder + "/");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.loadingShown, 1);

    // The 0.6 s title and the 0.5 s chapter get no row, yet names keep the disc's numbering: the
    // first set's 7300 s title is Title01.03, and the first title's second listed chapter is
    // Chapter 03. A title without subtitles shows No Subtitle and one with them shows Exclude
    // Subtitle. The parent is the index of the title row.
    struct Expected {
        const char* name;
        int parent;
        const char* range;
        const char* audio;
        const char* subtitle;
        int checked;
    } expected[] = {
        {"Title01.01", -1, "00:00:00 <-> 00:01:40", "English AC3 2ch", "Exclude Subtitle", 0},
        {"Chapter 01", 0, "00:00:00 <-> 00:00:40", "English AC3 2ch", "Exclude Subtitle", 0},
        {"Chapter 03", 0, "00:00:40 <-> 00:01:40", "English AC3 2ch", "Exclude Subtitle", 0},
        {"Title01.03", -1, "00:00:00 <-> 02:01:40", "English AC3 2ch", "No Subtitle", 1},
        {"Chapter 01", 3, "00:00:00 <-> 02:01:40", "English AC3 2ch", "No Subtitle", 0},
        {"Title02.01", -1, "00:00:00 <-> 02:01:40", "No Audio Track", "No Subtitle", 0},
        {"Chapter 01", 5, "00:00:00 <-> 01:00:00", "No Audio Track", "No Subtitle", 0},
        {"Chapter 02", 5, "01:00:00 <-> 02:01:40", "No Audio Track", "No Subtitle", 0},
        {"Title02.02", -1, "00:00:00 <-> 00:00:25", "Mono", "Exclude Subtitle", 0},
        {"Chapter 01", 8, "00:00:00 <-> 00:00:25", "Mono", "Exclude Subtitle", 0},
    };
    ASSERT_EQ(catalogue.RowCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < catalogue.RowCount(); ++i) {
        const TitleRow& row = catalogue.Rows()[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.name, expected[i].name);
        EXPECT_EQ(row.parent, expected[i].parent);
        EXPECT_EQ(row.CellText(kRangeColumn), expected[i].range);
        EXPECT_EQ(row.CellText(kAudioColumn), expected[i].audio);
        EXPECT_EQ(row.CellText(kSubtitleColumn), expected[i].subtitle);
        EXPECT_EQ(row.ticked, expected[i].checked != 0);
        EXPECT_EQ(catalogue.IndexOf(row.id), i);
    }
    const TitleRow& chapter3 = catalogue.Rows()[2];
    // The chapter keeps its index on the disc, 2, though it is only the second chapter listed.
    EXPECT_EQ(chapter3.chapterIndex, 2);
    EXPECT_DOUBLE_EQ(chapter3.start, 40.5);
    EXPECT_DOUBLE_EQ(chapter3.titleLength, 100.4);
    EXPECT_EQ(chapter3.titleIndex, 0);
    EXPECT_EQ(chapter3.subtitleNames,
              (std::vector<std::string>{"Exclude Subtitle", "English", "German"}));
    EXPECT_EQ(catalogue.Rows()[8].titleSetIndex, 1);
    EXPECT_EQ(catalogue.Rows()[8].titleIndex, 1);
    // The slider is expected to span 7300 s, the longest listed length.
    EXPECT_DOUBLE_EQ(catalogue.Slider().limitHigh, 7300);
    EXPECT_DOUBLE_EQ(catalogue.Slider().high, 7300);
}

TEST_F(CatalogueTest, TheSameDiscIsNotListedAgainButAnotherDiscOnTheVolumeIs) {
    catalogue.OpenDiscPath(folder);
    catalogue.OnRowTicked(0, true);
    const int firstId = catalogue.Rows()[0].id;
    // The trailing slash names the same folder, so the list keeps its tick and the loading window
    // is not shown again.
    catalogue.OpenDiscPath(folder + "/");
    EXPECT_TRUE(catalogue.Rows()[0].ticked);
    EXPECT_EQ(ui.loadingShown, 1);

    library.id = "another disc";
    // This disc has one 5 s title and no chapters; its single row is ticked.
    library.sets = {{{5, {}, {}, {}}}};
    catalogue.OpenDiscPath(folder);
    EXPECT_EQ(catalogue.RowCount(), 1);
    EXPECT_TRUE(catalogue.Rows()[0].ticked);
    // A row of the disc listed before is none of this disc's.
    EXPECT_EQ(catalogue.IndexOf(firstId), -1);
}

TEST_F(CatalogueTest, RefusalsSayWhyAndLeaveTheListAsItWas) {
    catalogue.OpenDiscPath(folder);
    int rows = catalogue.RowCount();
    library.id = "other";
    std::string plain = UserConfigFolder() + "/plain";
    std::string notes = UserConfigFolder() + "/notes.txt";
    std::filesystem::create_directories(plain);
    // A VIDEO_TS folder that the library cannot read stands for a damaged disc.
    std::filesystem::create_directories(folder + "/VIDEO_TS");
    std::ofstream(notes) << "not a disc";
    const std::string notDvd = " is not a DVD-Video disc (no VIDEO_TS)";
    struct Case {
        std::string path;
        bool reads; // the disc library reads its navigation files
        bool scrambled;
        std::string message;
    } cases[] = {
        {"relative/path", true, false, "Invalid path or movie"},
        {"", true, false, "Invalid path or movie"},
        {folder + "/missing", true, false, folder + "/missing does not exist"},
        {"/dev/null", true, false, "/dev/null" + notDvd},
        {plain, false, false, plain + notDvd},
        {notes, false, false, notes + notDvd},
        {folder + "/VIDEO_TS", false, false, "Invalid path or movie"}, // damaged
        {folder, true, true,
         "This DVD is encrypted (CSS) and needs the CSS library.\n"
         "Install libdvdcss2: on Debian, install the package libdvd-pkg\n"
         "and run \"sudo dpkg-reconfigure libdvd-pkg\"."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one message, this case's, is expected.
        ui.messages.clear();
        library.opens = c.reads;
        library.scrambled = c.scrambled;
        EXPECT_EQ(catalogue.OpenDiscPath(c.path), DiscOpenResult::NotOpened) << c.path;
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Information: " + c.message}) << c.path;
        EXPECT_EQ(catalogue.RowCount(), rows);
        EXPECT_EQ(catalogue.DiscPath(), folder + "/");
    }

    ui.folderAnswer.reset();
    // With no folder answered, the browse yields nothing and the list stays.
    catalogue.OpenDisc();
    EXPECT_EQ(catalogue.RowCount(), rows);
}

TEST_F(CatalogueTest, DiscWithOnlyShortTitlesGivesAnEmptyList) {
    // The only title is under 1 s, so nothing is listed, yet the disc still gets a label.
    library.sets = {{{0.9, {{0, 0.9}}, {}, {}}}, {}};
    catalogue.OpenDiscPath(folder);
    EXPECT_EQ(catalogue.RowCount(), 0);
    EXPECT_FALSE(catalogue.DiscLabel().empty());
}

TEST_F(CatalogueTest, SelectingAndRangingRows) {
    std::vector<SliderState> moves;
    catalogue.SetSliderListener([&](const SliderState& state) {
        // The catalogue moves the slider while ignoring its notifications, so the range change
        // sent from inside the listener must not touch the row.
        EXPECT_TRUE(catalogue.IgnoringSliderNotifications());
        moves.push_back(state);
        catalogue.OnRangeChanged(1, 2); // the control's own notification is ignored
    });
    catalogue.OpenDiscPath(folder);
    // Row 2 is Chapter 03. The slider's limit is its title's 100.4 s, and its range is the
    // chapter's 40.5 s to 100.4 s.
    catalogue.OnRowSelected(2);
    ASSERT_FALSE(moves.empty());
    EXPECT_DOUBLE_EQ(moves.back().limitHigh, 100.4);
    EXPECT_DOUBLE_EQ(moves.back().low, 40.5);
    EXPECT_DOUBLE_EQ(moves.back().high, 100.4);

    // A range of 50 s to 50.2 s is stored as 50 s to 51 s, and the cell shows the stored range.
    catalogue.OnRangeChanged(50, 50.2);
    EXPECT_DOUBLE_EQ(catalogue.Rows()[2].start, 50);
    EXPECT_DOUBLE_EQ(catalogue.Rows()[2].end, 51);
    EXPECT_EQ(catalogue.Rows()[2].CellText(kRangeColumn), "00:00:50 <-> 00:00:51");

    // While converting, range changes and row selection are ignored: the start stays 50 and row 2
    // stays selected.
    catalogue.SetConverting(true);
    catalogue.OnRangeChanged(60, 70);
    catalogue.OnRowSelected(0);
    EXPECT_DOUBLE_EQ(catalogue.Rows()[2].start, 50);
    EXPECT_EQ(catalogue.SelectedRow(), 2);
}

// Opening the listed disc again must not reopen the library (that would end a preview); a
// disc that is refused after the library opened it leaves the listed disc open there.
TEST_F(CatalogueTest, OpenAnswersWhatItDidAndKeepsTheListedDiscOpen) {
    int previewStops = 0;
    // Counts preview stops. Only the first open, which replaces the list, is expected to stop the
    // preview.
    catalogue.SetPreviewStopper([&] { ++previewStops; });
    std::string listed = folder + "/";
    EXPECT_EQ(catalogue.OpenDiscPath(folder), DiscOpenResult::Opened);
    int rows = catalogue.RowCount();
    int opened = library.openCount;
    EXPECT_EQ(catalogue.OpenDiscPath(folder), DiscOpenResult::SameDisc);
    EXPECT_EQ(library.openCount, opened);
    EXPECT_EQ(previewStops, 1);

    std::string other = UserConfigFolder() + "/other/";
    std::filesystem::create_directories(other);
    library.id = "another disc";
    // The library refuses this folder; after the refusal it still has the listed folder open.
    library.refusedFolder = other;
    EXPECT_EQ(catalogue.OpenDiscPath(other), DiscOpenResult::NotOpened);
    EXPECT_EQ(library.openFolder, listed);
    library.refusedFolder.clear();
    library.scrambled = true;
    EXPECT_EQ(catalogue.OpenDiscPath(other), DiscOpenResult::NotOpened);
    EXPECT_EQ(library.openFolder, listed);
    EXPECT_EQ(catalogue.RowCount(), rows);
    EXPECT_EQ(catalogue.DiscPath(), listed);

    library.scrambled = false;
    catalogue.SetConverting(true);
    ui.folderAnswer = other;
    // Both the browse and a direct path answer Busy during a conversion. Once the conversion ends,
    // the same answer opens the other disc.
    EXPECT_EQ(catalogue.OpenDisc(), DiscOpenResult::Busy);
    EXPECT_EQ(catalogue.OpenDiscPath(other), DiscOpenResult::Busy);
    catalogue.SetConverting(false);
    EXPECT_EQ(catalogue.OpenDisc(), DiscOpenResult::Opened);
    EXPECT_EQ(library.openFolder, other);
    ui.folderAnswer.reset();
    EXPECT_EQ(catalogue.OpenDisc(), DiscOpenResult::NotOpened);
}

// The preview plays the tracks the row's cells show, before any conversion has stored them in
// the row's selection record.
TEST_F(CatalogueTest, ThePreviewTakesTheTracksPickedInTheRow) {
    catalogue.OpenDiscPath(folder);
    // Picks on row 2, Chapter 03: audio 1 and subtitle 2, with Exclude Subtitle counted as
    // subtitle entry 0.
    catalogue.OnChoicePicked(2, kAudioColumn, 1);    // "French AC3 2ch"
    catalogue.OnChoicePicked(2, kSubtitleColumn, 2); // "German"
    catalogue.OnRowSelected(2);
    const std::optional<PreviewRequest> request = PreviewRequestForSelection(catalogue, 3);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->title.audio, 1);
    EXPECT_EQ(request->title.subtitle, 2);
    EXPECT_EQ(request->title.frameRateIndex, 3);

    EXPECT_EQ(catalogue.Rows()[2].CellText(kAudioColumn), "French AC3 2ch");
    EXPECT_EQ(catalogue.Rows()[2].CellText(kSubtitleColumn), "German");

    catalogue.OnRowSelected(1); // chapter 1 of the same title keeps its own cells
    // Row 1, Chapter 01, had no pick, so its audio is still track 0.
    EXPECT_EQ(PreviewRequestForSelection(catalogue, 3)->title.audio, 0);
}
