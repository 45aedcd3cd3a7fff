// dravik's main window driven offscreen with a made-up disc, a scripted engine and answering
// message boxes: opening, the title list and the range slider, Start with its refusals, the
// progress window, cancelling and closing.
#include "platform/registry.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/window_system.h"
#include "pspmanager/manager_launch.h"
#include "ripper/about_dlg.h"
#include "ripper/loading_wnd.h"
#include "ripper/progress_wnd.h"
#include "ripper/ripper_dlg.h"
#include "ripper/version_text.h"
#include "skin/color_edit.h"
#include "skin/cstm_combo_box.h"
#include "skin/range_slider.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_label.h"
#include "skin/skin_progress_bar.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"
#include "tests/ripper/fake_ripper_parts.h"
#include "tests/ripper/ripper_window_fakes.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using D = CRipperDlg;

// Compared whole, padding spaces included: RecordingPrompts joins the caption "Successful" and the
// message text with ": ".
const char* const kFinished = "Successful:      Conversion Finished !      ";

// Title 1: 100 s in two chapters; title 2: 300 s in three; title 3 is too short to list.
std::vector<FakeTitle> ThreeTitles() {
    // Each entry gives the length in seconds, the chapters as start and end seconds, the audio
    // names and the subtitle names; title 1's one subtitle is why its row offers Exclude Subtitle,
    // while title 2 without any shows No Subtitle.
    return {
        {100, {{0, 40}, {40, 100}}, {"English", "French"}, {"English"}},
        {300, {{0, 100}, {100, 200}, {200, 300}}, {"English"}, {}},
        {0.5, {}, {}, {}},
    };
}

// The window is declared last among the members, so it is destroyed before the library, engine,
// recorder and prompts whose addresses it is given; TearDown also resets it first, before
// unhooking the chooser.
class RipperWindowFlowTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        // The chooser is installed for the whole program, so TearDown must remove it before this
        // fixture's chooser goes away.
        SetFileChooser(&chooser);
        // Reset here because EachRefusalOfStartShowsItsMessage calls SetUp again on the same
        // fixture; assigning window below destroys the previous window.
        library = FakeDiscLibrary{};
        library.sets = {ThreeTitles()};
        // Also recreates the disc folder that the "disc gone" case removes.
        fs::create_directories(DiscFolder());
        window = std::make_unique<CRipperDlg>(RipperParts{&library, &engine, &shutdown, &prompts});
        // The engine's stand-in movies count as playing when a cancel stops them.
        window->SetPlayableCheck([](const std::string&) { return true; });
        // The settings file lives in the scratch folder, which QTemporaryDir deletes with the
        // fixture.
        window->Prepare(scratch.filePath("Option.ini").toStdString());
        // The output folder is set through the folder button, then the chooser's recorded titles
        // are cleared so tests that check them see only their own browses.
        chooser.answer = QString::fromStdString(OutFolder());
        Click(D::IDC_FOLDER_BUTTON);
        chooser.titles.clear();
    }
    void TearDown() override {
        window.reset();
        SetFileChooser(nullptr);
    }

    std::string DiscFolder() const { return scratch.filePath("disc").toStdString() + "/"; }
    std::string OutFolder() const { return scratch.filePath("out").toStdString() + "/"; }

    // Sends BN_CLICKED to the parent as the button itself would, so no window needs to be shown.
    void Click(int id) { window->GetDlgItem(id)->NotifyParent(BN_CLICKED); }
    // The Open button asks the chooser for a folder, so the answer set first decides which folder
    // is opened; an empty answer acts as Cancel.
    void OpenDisc(const std::string& folder) {
        chooser.answer = QString::fromStdString(folder);
        Click(D::IDC_OPEN);
    }
    CTitleCheckList* List() const { return window->Item<CTitleCheckList>(D::IDC_TITLES); }
    CRangeSlider* Slider() const { return window->Item<CRangeSlider>(D::IDC_RANGE); }
    // The list's rows as "name [x] range | audio | subtitle", "+" before a closed title.
    std::vector<std::string> ShownRows() const {
        std::vector<std::string> rows;
        for (int r = 0; r < List()->GetItemCount(); ++r) {
            const CTreeGridNode* node = List()->GetNodeOfRow(r);
            const CGridRowInfo& info = *node->info;
            // Cells 1 to 3 are the range, audio and subtitle columns.
            rows.push_back(std::string(node->collapsed ? "+" : "") + info.text +
                           (info.checked ? " [x] " : " [ ] ") + info.CellText(1) + " | " +
                           info.CellText(2) + " | " + info.CellText(3));
        }
        return rows;
    }
    // Rows are catalogue rows turned into list nodes by TitleList().NodeOf, so chapters count
    // while their title is closed; with ThreeTitles, row 0 is title 1, rows 1 and 2 its chapters,
    // row 3 title 2 and rows 4 to 6 its chapters.
    void TickOnly(std::initializer_list<int> catalogueRows) {
        for (int r = 0; r < window->TitleList().RowCount(); ++r)
            List()->SetCheck(window->TitleList().NodeOf(r), false);
        for (int r : catalogueRows)
            List()->SetCheck(window->TitleList().NodeOf(r), true);
    }
    // A WM_KEYDOWN addressed to the list goes through the window's PreTranslateMessage, so keys
    // are tested without focus or a shown window.
    void PressKey(int key) {
        MSG msg{List(), WM_KEYDOWN, static_cast<WPARAM>(key), 0};
        window->PreTranslateMessage(&msg);
    }
    // The selection is set directly, then the registered range-changed message is sent to the
    // window naming the left thumb, so the window reacts as to a drag and rewrites the selected
    // row.
    void MoveSliderTo(double low, double high) {
        Slider()->SetSelection(low, high);
        window->SendMessage(RegisterWindowMessage(CRangeSlider::kRangeChangedMessage),
                            CRangeSlider::LeftThumb, 1);
    }
    // Text in the form "Remain: 00:00:00; Finished: 0.10%".
    QString ProgressFigures() const {
        return window->ProgressWindow()->GetDlgItem(CProgressWnd::IDC_FIGURES)->GetWindowText();
    }

    QTemporaryDir scratch;
    FakeDiscLibrary library;
    ScriptedEngine engine;
    RecordingUi shutdown;
    RecordingPrompts prompts;
    FolderChooser chooser;
    std::unique_ptr<CRipperDlg> window;
};

TEST_F(RipperWindowFlowTest, OpeningFillsTheListWithClosedTitlesAndTheSlider) {
    OpenDisc(DiscFolder());
    // One browse, with the Open caption.
    EXPECT_EQ(chooser.titles, std::vector<QString>{"Open DVD Movie from DVD ROM or hard disk"});
    // Title 3's half second keeps it off the list; title 2, the longest, is the only one ticked.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{
                               "+Title01.01 [ ] 00:00:00 <-> 00:01:40 | English | Exclude Subtitle",
                               "+Title01.02 [x] 00:00:00 <-> 00:05:00 | English | No Subtitle"}));
    // The chapters wait under their titles with the leaf icon and the title's choices.
    const CTreeGridNode* title = List()->GetNodeOfRow(0);
    ASSERT_EQ(title->children.size(), 2u);
    EXPECT_EQ(title->children[1]->info->text, "Chapter 02");
    EXPECT_EQ(title->children[1]->info->CellText(1), "00:00:40 <-> 00:01:40");
    EXPECT_EQ(title->children[1]->info->image, CTitleCheckList::kIconLeaf);
    EXPECT_EQ(title->info->ChoicesOf(2), (std::vector<std::string>{"English", "French"}));
    EXPECT_EQ(title->info->ChoicesOf(3), (std::vector<std::string>{"Exclude Subtitle", "English"}));
    // The loading window stood over the window while the disc was read, and is gone.
    const auto* loading = window->findChild<CLoadingWnd*>();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    // The longest title is ticked, selected and shown by the slider.
    EXPECT_EQ(List()->GetSelectedRow(), 1);
    double low = 0, high = 0;
    Slider()->GetSelection(low, high);
    EXPECT_EQ(Slider()->GetMax(), 300);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 300);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(RipperWindowFlowTest, OpeningTheListedDiscOrAFailingOneLeavesTheListAsItWas) {
    OpenDisc(DiscFolder());
    const CTreeGridNode* first = List()->GetNodeOfRow(0);
    List()->SetCheck(List()->GetNodeOfRow(0), true);
    // openCount counts the discs the fake library opened; reopening the listed disc must not raise
    // it.
    const int opens = library.openCount;

    OpenDisc(DiscFolder()); // the same disc
    EXPECT_EQ(List()->GetNodeOfRow(0), first);
    EXPECT_TRUE(first->info->checked);
    EXPECT_EQ(library.openCount, opens) << "the listed disc is not opened again";

    // With opens false the next open fails, as for a folder without VIDEO_TS.
    library.opens = false; // a folder without a disc
    fs::create_directories(scratch.filePath("empty").toStdString());
    OpenDisc(scratch.filePath("empty").toStdString());
    EXPECT_EQ(prompts.shown,
              std::vector<std::string>{"Information: " + scratch.filePath("empty").toStdString() +
                                       " is not a DVD-Video disc (no VIDEO_TS)"});
    EXPECT_EQ(List()->GetNodeOfRow(0), first);
    // Seven catalogue rows, two titles and their five chapters, untouched by the failed open.
    EXPECT_EQ(window->Catalogue().RowCount(), 7);

    chooser.answer.clear(); // Cancel in the folder browser
    Click(D::IDC_OPEN);
    EXPECT_EQ(List()->GetNodeOfRow(0), first);
}

TEST_F(RipperWindowFlowTest, TheSliderFollowsTheSelectedRowAndRewritesItsRange) {
    OpenDisc(DiscFolder());
    List()->Expand(List()->GetNodeOfRow(0));
    List()->SetSelectedRow(2); // chapter 2 of title 1
    // The list's click notification tells the window the selection moved, so the slider takes row
    // 2's range.
    List()->NotifyParentHeader(NM_CLICK);
    double low = 0, high = 0;
    Slider()->GetSelection(low, high);
    EXPECT_EQ(Slider()->GetMax(), 100) << "the limits are the title's";
    EXPECT_EQ(low, 40);
    EXPECT_EQ(high, 100);

    MoveSliderTo(50, 70);
    EXPECT_EQ(List()->GetNodeOfRow(2)->info->CellText(1), "00:00:50 <-> 00:01:10");
    EXPECT_EQ(window->Catalogue().Rows()[2].start, 50);
    EXPECT_EQ(window->Catalogue().Rows()[2].end, 70);
    // An empty range keeps one second.
    MoveSliderTo(60, 60);
    EXPECT_EQ(List()->GetNodeOfRow(2)->info->CellText(1), "00:01:00 <-> 00:01:01");
    // Other rows keep theirs.
    EXPECT_EQ(List()->GetNodeOfRow(1)->info->CellText(1), "00:00:00 <-> 00:00:40");
}

TEST_F(RipperWindowFlowTest, ListKeysMoveBySevenRowsAndDeleteRemovesNothing) {
    // Twelve one-minute titles without chapters, so list rows and catalogue rows match one to one.
    library.sets = {std::vector<FakeTitle>(12, FakeTitle{60, {}, {"English"}, {}})};
    OpenDisc(DiscFolder());
    ASSERT_EQ(List()->GetItemCount(), 12);
    // Page keys move seven rows and stop at the ends: from 0, Next goes to 7 and then 11 rather
    // than 14; Prior from 11 goes to 4 and then 0 rather than -3; Delete leaves row 10 and all 12
    // rows.
    const std::pair<int, int> keys[] = {{VK_HOME, 0},  {VK_NEXT, 7},  {VK_NEXT, 11},
                                        {VK_PRIOR, 4}, {VK_PRIOR, 0}, {VK_DOWN, 1},
                                        {VK_END, 11},  {VK_UP, 10},   {VK_DELETE, 10}};
    for (const auto& [key, row] : keys) {
        PressKey(key);
        EXPECT_EQ(List()->GetSelectedRow(), row) << "key " << key;
    }
    EXPECT_EQ(List()->GetItemCount(), 12);
    EXPECT_EQ(window->Catalogue().SelectedRow(), 10) << "the slider follows the keys";
}

TEST_F(RipperWindowFlowTest, FileNumberTakesTypedNumbersInRangeAndShowsTheOneInForce) {
    auto* edit = window->Item<CColorEdit>(D::IDC_FILE_NUMBER);
    const struct {
        const char* typed;
        int number;
    } cases[] = {
        {"12345", 12345}, {"12,345", 12345}, {"9999", 12345}, {"90001", 12345}, {"90000", 90000}};
    for (const auto& c : cases) {
        edit->Editor()->clear();
        QTest::keyClicks(edit->Editor(), c.typed);
        EXPECT_EQ(window->Settings().videoFileNumber, c.number) << c.typed;
        EXPECT_EQ(edit->Editor()->text(), c.typed) << "six characters fit";
        QFocusEvent left(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit->Editor(), &left);
        EXPECT_EQ(edit->Editor()->text(), QString::number(c.number));
    }
}

TEST_F(RipperWindowFlowTest, TheSecondOfTwoAudioTracksWithOneNameIsTheOneConverted) {
    library.sets = {{FakeTitle{60, {}, {"English", "English", "French"}, {}}}};
    OpenDisc(DiscFolder());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    List()->SetFocus();
    // A click on row 0's audio cell, column 2, opens the choice editor and its popup list.
    QTest::mouseClick(List(), Qt::LeftButton, Qt::NoModifier, List()->GetCellRect(0, 2).center());
    CCstmComboBox* editor = List()->ChoiceEditor();
    ASSERT_NE(editor, nullptr);
    CPopupListCtrl* popup = editor->PopupList();
    // The popup's rows have one height, so one and a half heights down is the middle of the second
    // row.
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, popup->RowHeight() + popup->RowHeight() / 2)); // the second
    // Clicking the file number field takes focus from the list, which ends the edit; PumpMessages
    // lets the queued events run before the check.
    QTest::mouseClick(window->Item<CColorEdit>(D::IDC_FILE_NUMBER)->Editor(), Qt::LeftButton);
    PumpMessages();
    ASSERT_FALSE(List()->IsEditing());
    Click(D::IDC_START);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kFinished});
    EXPECT_EQ(window->Catalogue().Rows()[0].audio, 1);
    // The chosen audio index 1 is also stored under the current user's registry key.
    EXPECT_EQ(CRegistry::CurrentUser().DefaultValue("Software\\doru\\Param\\audio"), "1");
}

TEST_F(RipperWindowFlowTest, StartWithNothingTickedDoesNothing) {
    OpenDisc(DiscFolder());
    // Unticks every catalogue row, including the longest title ticked on open.
    TickOnly({});
    Click(D::IDC_START);
    EXPECT_TRUE(engine.outputs.empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(RipperWindowFlowTest, EachRefusalOfStartShowsItsMessage) {
    // A plain file, later chosen as output folder so the folder check refuses it.
    const std::string file = scratch.filePath("a-file").toStdString();
    std::ofstream(file) << "x";
    const struct {
        const char* name;
        std::function<void()> arrange;
        // Each case changes one thing after a disc is opened; Start must then show its one
        // message, run no engine and leave no queue running.
        std::string message;
    } cases[] = {
        {"disc changed", [&] { library.id = "another disc"; },
         "Information: You have changed the DVD movie disc, please reload it into the source "
         "list."},
        {"disc gone", [&] { fs::remove_all(DiscFolder()); },
         "Information: " + DiscFolder() + " no longer exists"},
        {"output is a file",
         [&] {
             chooser.answer = QString::fromStdString(file);
             Click(D::IDC_FOLDER_BUTTON);
         },
         "Information: " + file + "/ is invalid directory!"},
        {"no room",
         [&] {
             // A title of 1e12 seconds needs more space than any folder has; the message shows
             // 2147483647, the largest int.
             library.sets = {{FakeTitle{1e12, {}, {"English"}, {}}}};
             library.id = "a long disc";
             OpenDisc(scratch.filePath("big").toStdString());
         },
         "Information: Free space should be over 2147483647Mb.Please change the output folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh window and library; the engine and scratch folder carry over,
        // which is why each case can check that no engine run happened at all.
        SetUp();
        fs::create_directories(scratch.filePath("big").toStdString());
        OpenDisc(DiscFolder());
        c.arrange();
        // Cleared so only Start's message is compared, not any left from opening.
        prompts.shown.clear();
        Click(D::IDC_START);
        EXPECT_EQ(prompts.shown, std::vector<std::string>{c.message});
        EXPECT_TRUE(engine.outputs.empty());
        EXPECT_FALSE(window->QueueRunning());
    }
}

TEST_F(RipperWindowFlowTest, ProgressWindowShowsTheRowAndItsFiguresClamped) {
    OpenDisc(DiscFolder());
    TickOnly({0});
    // 100 s at 29.97 frames/s is 2997 frames; the engine reports none, then one too many.
    std::vector<QString> seen;
    // One report of frame 0, sent before duringRun.
    engine.reports = {0};
    // During the first run the figures read 0.10% with the bar at 0; reporting 3100 frames, past
    // the title's 2997, gives a full bar and 100.00%.
    engine.duringRun = [&](int run) {
        if (run != 0)
            return;
        CProgressWnd* progress = window->ProgressWindow();
        ASSERT_TRUE(progress && progress->isVisible());
        seen.push_back(progress->GetDlgItem(CProgressWnd::IDC_OPERATION)->GetWindowText());
        seen.push_back(ProgressFigures());
        EXPECT_EQ(progress->Bar()->GetPos(), 0);
        EngineProgress over{};
        over.frame_number = 3100;
        engine.callback(&over, engine.context);
        seen.push_back(ProgressFigures());
        EXPECT_EQ(progress->Bar()->GetPos(), 100);
    };
    Click(D::IDC_START);
    EXPECT_EQ(seen, (std::vector<QString>{"Converting entire Title01.01 ...",
                                          "Remain: 00:00:00; Finished: 0.10%",
                                          "Remain: 00:00:00; Finished: 100.00%"}));
    EXPECT_FALSE(window->ProgressWindow()->isVisible());
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kFinished});
    // Movies() leaves out the thumbnail run, whose title is empty; 10001 is the default file
    // number.
    EXPECT_EQ(engine.Movies(), std::vector<std::string>{"M4V10001.MP4"});
    EXPECT_EQ(shutdown.powerOffs, 0);
}

TEST_F(RipperWindowFlowTest, CancelAsksAndOnlyYesStopsAfterTheRow) {
    OpenDisc(DiscFolder());
    TickOnly({0, 3, 4}); // title 1, chapters 1 and 2 of title 2
    engine.duringRun = [&](int run) {
        if (run != 2) // the second movie: title 2
            return;
        // The first cancel is answered No, the second Yes; only Yes requests a stop.
        prompts.answers = {false, true};
        window->ProgressWindow()->GetDlgItem(CProgressWnd::IDC_CANCEL)->NotifyParent(BN_CLICKED);
        EXPECT_EQ(engine.stops, 0) << "No leaves the conversion running";
        window->ProgressWindow()->GetDlgItem(CProgressWnd::IDC_CANCEL)->NotifyParent(BN_CLICKED);
        EXPECT_EQ(engine.stops, 1);
    };
    // The shutdown box is ticked and the window notified, so the test shows a cancelled queue does
    // not power off.
    shutdown.powerOffs = 0;
    window->Item<CSkinButton>(D::IDC_SHUTDOWN)->SetCheck(true);
    window->GetDlgItem(D::IDC_SHUTDOWN)->NotifyParent(BN_CLICKED);
    Click(D::IDC_START);
    EXPECT_EQ(prompts.asked, std::vector<std::string>(2, "Query: Are you sure to cancel ripping?"));
    EXPECT_EQ(engine.Movies(), (std::vector<std::string>{"M4V10001.MP4", "M4V10004.MP4"}))
        << "the thumbnail of the cancelled row is made, the chapter after it is not";
    // Four engine runs: the two movies and their two thumbnails.
    EXPECT_EQ(engine.outputs.size(), 4u);
    EXPECT_TRUE(prompts.shown.empty()) << "no finish message after a cancel";
    EXPECT_EQ(shutdown.powerOffs, 0);
    EXPECT_FALSE(window->QueueRunning());
}

TEST_F(RipperWindowFlowTest, ClosingTheProgressWindowCancelsWithoutAskingAndMinimiseGoesDown) {
    OpenDisc(DiscFolder());
    TickOnly({0, 3});
    window->show();
    engine.duringRun = [&](int run) {
        if (run != 0)
            return;
        // Minimise on the progress window minimises the main window, and closing the progress
        // window requests a stop with no question.
        window->ProgressWindow()->GetDlgItem(CProgressWnd::IDC_MINIMIZE)->NotifyParent(BN_CLICKED);
        EXPECT_TRUE(window->isMinimized());
        window->ProgressWindow()->close();
        EXPECT_EQ(engine.stops, 1);
    };
    Click(D::IDC_START);
    EXPECT_TRUE(prompts.asked.empty());
    // Row 3 never runs, as closing stopped the queue during row 0.
    EXPECT_EQ(engine.Movies(), std::vector<std::string>{"M4V10001.MP4"});
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(RipperWindowFlowTest, FinishShowsItsMessageAndShutsDownOnceWhenTicked) {
    OpenDisc(DiscFolder());
    TickOnly({0, 3});
    window->Item<CSkinButton>(D::IDC_SHUTDOWN)->SetCheck(true);
    window->GetDlgItem(D::IDC_SHUTDOWN)->NotifyParent(BN_CLICKED);
    Click(D::IDC_START);
    EXPECT_EQ(engine.Movies(), (std::vector<std::string>{"M4V10001.MP4", "M4V10004.MP4"}));
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kFinished});
    // One power-off after the whole queue, not one per row.
    EXPECT_EQ(shutdown.powerOffs, 1);
    // The box shows the number the next start begins with.
    EXPECT_GT(window->Settings().videoFileNumber, 10004);
    EXPECT_EQ(window->GetDlgItem(D::IDC_FILE_NUMBER)->GetWindowText().toInt(),
              window->Settings().videoFileNumber);
}

TEST_F(RipperWindowFlowTest, WhileTheQueueRunsTheOtherCommandsAreIgnored) {
    OpenDisc(DiscFolder());
    TickOnly({0});
    chooser.titles.clear();
    // A copy to compare with the settings after the run.
    const RipSettings before = window->Settings();
    // Inside the first run every command is tried: another disc, Start, the folder button, a
    // preset, a typed number, the manager, a key and the slider; none may change the list,
    // settings or ranges, and the manager's refusal is the only message added.
    engine.duringRun = [&](int run) {
        if (run != 0)
            return;
        EXPECT_TRUE(window->QueueRunning());
        const int rows = List()->GetItemCount();
        library.sets = {{FakeTitle{50, {}, {}, {}}}};
        library.id = "another disc";
        OpenDisc(DiscFolder());
        EXPECT_EQ(List()->GetItemCount(), rows);
        Click(D::IDC_START);
        Click(D::IDC_FOLDER_BUTTON);
        window->Item<CSkinComboBox>(D::IDC_PRESET)->ChooseEntry(0);
        // Events are processed so any queued reaction to the preset choice happens while the queue
        // still runs.
        QCoreApplication::processEvents();
        QTest::keyClicks(window->Item<CColorEdit>(D::IDC_FILE_NUMBER)->Editor(), "2");
        Click(D::IDC_MANAGER);
        const int selected = List()->GetSelectedRow();
        PressKey(VK_END);
        EXPECT_EQ(List()->GetSelectedRow(), selected);
        MoveSliderTo(5, 6);
        EXPECT_EQ(window->Catalogue().Rows()[0].start, 0);
    };
    Click(D::IDC_START);
    // deepest is the most nested Run calls seen; 1 means Start inside the run began no second
    // conversion.
    EXPECT_EQ(engine.deepest, 1) << "the engine is never entered twice";
    EXPECT_TRUE(chooser.titles.empty()) << "neither Open nor the folder button asked";
    EXPECT_EQ(window->Settings().presetIndex, before.presetIndex);
    auto* preset = window->Item<CSkinComboBox>(D::IDC_PRESET);
    EXPECT_EQ(preset->GetCurSel(), before.presetIndex);
    EXPECT_EQ(window->Settings().outputFolder, before.outputFolder);
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{std::string("Information: ") + kManagerRefusedMessage,
                                        kFinished}));
}

TEST_F(RipperWindowFlowTest, ClosingWhileConvertingAsksAndEndsOnceTheQueueHasUnwound) {
    OpenDisc(DiscFolder());
    TickOnly({0, 3});
    bool closedUnderEngine = false;
    engine.duringRun = [&](int run) {
        if (run != 0)
            return;
        // No for the window manager's close, Yes for the close button.
        prompts.answers = {false, true};
        // The progress window keeps the main window's controls from input without blocking
        // the window itself: the window system drops the close request of a blocked window.
        EXPECT_FALSE(window->GetDlgItem(D::IDC_START)->isEnabled());
        ASSERT_TRUE(window->ProgressWindow());
        EXPECT_FALSE(window->ProgressWindow()->windowHandle() &&
                     window->ProgressWindow()->windowHandle() == QGuiApplication::modalWindow());
        window->close(); // the window manager's close: No
        EXPECT_TRUE(window->IsModal());
        EXPECT_EQ(engine.stops, 0);
        window->GetDlgItem(D::IDC_CLOSE)->NotifyParent(BN_CLICKED); // the close button: Yes
        EXPECT_EQ(engine.stops, 1);
        closedUnderEngine = !window->IsModal();
    };
    // Start is clicked from the loop DoModal runs, so the whole queue runs inside the modal loop.
    QTimer::singleShot(0, [this] { Click(D::IDC_START); });
    // DoModal returns IDCANCEL only after the queue has unwound.
    EXPECT_EQ(window->DoModal(), IDCANCEL);
    // The window was still modal when the engine returned, so ending the dialog waited for the run
    // to finish.
    EXPECT_FALSE(closedUnderEngine);
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>(2, "Information: Converting now, are you sure to cancel?"));
    EXPECT_EQ(engine.Movies(), std::vector<std::string>{"M4V10001.MP4"});
    EXPECT_FALSE(window->QueueRunning());
    // Start is enabled again once the queue is gone.
    EXPECT_TRUE(window->GetDlgItem(D::IDC_START)->isEnabled());
}

TEST_F(RipperWindowFlowTest, ClosingSaysWhenTheSettingsCannotBeWritten) {
    const std::string optionFile = scratch.filePath("Option.ini").toStdString();
    fs::remove(optionFile);
    // A directory where the option file goes makes the save fail.
    fs::create_directory(optionFile); // nobody, root included, writes a file in its place
    // Close is clicked once DoModal's loop runs; the failed save shows a warning and the window
    // still closes with IDCANCEL.
    QTimer::singleShot(0, [this] { Click(D::IDC_CLOSE); });
    EXPECT_EQ(window->DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Warning: Unable to save the settings to " +
                                                      optionFile + "."});
}

TEST_F(RipperWindowFlowTest, CaptionMenuCommandsAndTheAboutText) {
    const QString about = CAboutDlg::AboutText();
    EXPECT_TRUE(about.contains(QString::fromStdString("Version " + BuildVersion())))
        << about.toStdString();
    // Each library name must appear in the About text.
    for (const char* library : {"FFmpeg", "libdvdread", "libjpeg", "Qt 6", "SDL 2"})
        EXPECT_TRUE(about.contains(library)) << library;
    CAboutDlg dialog(window.get());
    EXPECT_EQ(dialog.Item<CSkinLabel>(CAboutDlg::IDC_TEXT)->Text(), about) << "shown whole";
    window->show();
    window->RunCaptionCommand(D::CaptionCommand::Minimise);
    EXPECT_TRUE(window->isMinimized());
    // The caption's Close command ends the modal loop started on the next line.
    QTimer::singleShot(0, [this] { window->RunCaptionCommand(D::CaptionCommand::Close); });
    EXPECT_EQ(window->DoModal(), IDCANCEL);
}

} // namespace
