/*
 * Builds one main window per test, offscreen, after the skin is loaded, and checks it from the
 * outside: where each control stands, the window's shape, the version label, help, how the modal
 * loop ends, the saving of settings, the output folder button and what a screen reader gets.
 * RecordingDesktop and AnsweringChooser are installed through SetDesktop and SetFileChooser so
 * that help pages, message boxes and folder choices land in fields the tests read back. Each test
 * that installs a fake also removes it before its fake is destroyed.
 */
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/virtual_keys.h"
#include "ripper/ripper_dlg.h"
#include "ripper/version_text.h"
#include "skin/color_edit.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_path_box.h"
#include "skin/skin_table.h"
#include "tests/support/accessible_tree.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Keeps every target handed to the default program and every message box text, in order; each open
// reports `result`, so a test can make opening fail.
class RecordingDesktop : public IDesktop {
public:
    std::vector<QString> opened;
    std::vector<QString> messages;
    int result = kOpenSucceeded;
    int OpenWithDefaultProgram(const QString& target) override {
        opened.push_back(target);
        return result;
    }
    void SystemMessageBox(QWidget*, const QString&, const QString& text,
                          SystemMessageIcon) override {
        messages.push_back(text);
    }
    void Beep() override {}
};

// The folder chooser records its title and returns `answer`, where an empty answer acts as a
// cancelled choice; the file chooser always returns no files.
class AnsweringChooser : public IFileChooser {
public:
    QString answer;
    QString askedTitle;
    QString BrowseForFolder(QWidget*, const QString& title, const QString&) override {
        askedTitle = title;
        return answer;
    }
    QStringList ChooseFilesToOpen(QWidget*, const QString&, const QString&, bool) override {
        return {};
    }
};

class RipperWindowTest : public testing::Test {
protected:
    // The recording desktop is installed before Prepare, and TearDown removes it because the
    // member is destroyed with the fixture right after.
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        SetDesktop(&desktop);
        window = std::make_unique<CRipperDlg>();
        window->Prepare();
    }
    void TearDown() override { SetDesktop(nullptr); }

    RecordingDesktop desktop;
    std::unique_ptr<CRipperDlg> window;
};

// One expected control: its id, geometry, hidden state and tooltip. A null tooltip skips the
// tooltip check, as for the track bar whose tip shows a changing position.
struct Placed {
    int id;
    QRect rect;
    bool hidden;
    const char* tooltip;
};

TEST_F(RipperWindowTest, PlacesEveryControlOfTheTable) {
    const Placed table[] = {
        {1003, {95, 535, 50, 60}, false, "Open dvd movie directory"},
        {1103, {45, 535, 50, 56}, false, "PSP Movie Manager"},
        {1013, {145, 535, 50, 60}, false, "About ..."},
        {1010, {195, 535, 50, 60}, false, "Get local help"},
        {1006, {727, 547, 68, 68}, false, "Start Converting"},
        {1014, {355, 313, 21, 21}, false, "Play"},
        {1015, {355, 313, 21, 21}, true, "Pause"},
        {1058, {380, 313, 21, 21}, false, "Stop Play"},
        {1012, {785, 8, 18, 18}, false, ""},
        {1011, {765, 8, 18, 18}, false, ""},
        {1002, {34, 350, 745, 153}, false, ""},
        {1000, {47, 113, 350, 176}, true, ""},
        // The idle picture takes its bitmap's size; the track bar its channel's and shows
        // the position as its tip.
        {1059, {47, 113, 348, 176}, false, ""},
        {1041, {47, 293, 300, 15}, false, nullptr},
        {1001, {47, 315, 305, 17}, false, ""},
        {1039, {510, 275, 245, 19}, false, ""},
        {1037, {755, 270, 30, 30}, false, "Select the output directory"},
        {1038, {425, 307, 240, 15}, false, ""},
        {1060, {530, 18, 150, 18}, false, ""},
    };
    // The trace names the failing control. The ASSERT ends the test before a missing control is
    // dereferenced.
    for (const Placed& entry : table) {
        SCOPED_TRACE(entry.id);
        CWnd* control = window->GetDlgItem(entry.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), entry.rect);
        EXPECT_EQ(control->isHidden(), entry.hidden);
        if (entry.tooltip) {
            EXPECT_EQ(control->toolTip(), entry.tooltip);
        }
    }
    // The settings rows: labels at x 425 (and 615), combo boxes at x 510 or 685.
    const std::pair<int, QPoint> topLeft[] = {
        {1018, {425, 147}}, {1017, {510, 147}}, {1019, {425, 179}}, {1020, {510, 179}},
        {1021, {615, 179}}, {1022, {685, 179}}, {1023, {425, 211}}, {1024, {510, 211}},
        {1027, {615, 211}}, {1028, {685, 211}}, {1025, {425, 243}}, {1026, {510, 243}},
        {1105, {615, 245}}, {1107, {685, 245}}, {1035, {425, 277}}};
    // Only the top-left corners of the settings rows are pinned here, not their sizes.
    for (const auto& [id, at] : topLeft) {
        SCOPED_TRACE(id);
        ASSERT_NE(window->GetDlgItem(id), nullptr);
        EXPECT_EQ(window->GetDlgItem(id)->pos(), at);
        EXPECT_FALSE(window->GetDlgItem(id)->isHidden());
    }
    EXPECT_EQ(window->GetDlgItem(1088)->GetWindowText(),
              "Preview: Just check out source episode,not matter with output quality!");
    EXPECT_EQ(window->GetDlgItem(1038)->GetWindowText(),
              "Shutdown computer when all tasks finished");
    EXPECT_TRUE(window->Item<CSkinButton>(1038)->IsCheckBox());
}

TEST_F(RipperWindowTest, StandsAtTheTopLeftShapedFromItsBackground) {
    EXPECT_EQ(window->geometry(), QRect(0, 0, 827, 629));
    EXPECT_EQ(window->windowTitle(), "Quarnel");
    const QRegion shape = window->mask();
    ASSERT_FALSE(shape.isEmpty());
    // Where the background is see-through green the window lets the desktop through.
    const QImage background = LoadBitmapImage(CRipperDlg::kBackgroundBitmap);
    // Samples every seventh pixel in both directions. A bitmap the size of the window, 827 by 629,
    // would give 119 by 90 samples. Counting the cuts keeps the test from passing on a background
    // that has no see-through pixel.
    int cut = 0;
    for (int y = 0; y < background.height(); y += 7)
        for (int x = 0; x < background.width(); x += 7)
            if (QColor(background.pixel(x, y)) == kSeeThroughColour) {
                EXPECT_FALSE(shape.contains(QPoint(x, y))) << x << "," << y;
                ++cut;
            }
    EXPECT_GT(cut, 0);
}

TEST_F(RipperWindowTest, VersionLabelPrefersTheRegistryAndFallsBackToTheBuild) {
    // With no version stored for the current user, the label shows the build's version. Once 2.4.1
    // is stored, a newly prepared window shows that instead, and an empty stored text falls back
    // to the build again.
    EXPECT_EQ(window->GetDlgItem(1060)->GetWindowText().toStdString(), "Version " + BuildVersion());
    EXPECT_FALSE(BuildVersion().empty());
    ASSERT_TRUE(CRegistry::CurrentUser().SetDefaultValue(kVersionRegistryKey, "2.4.1"));
    CRipperDlg stored;
    stored.Prepare();
    EXPECT_EQ(stored.GetDlgItem(1060)->GetWindowText(), "Version 2.4.1");
    EXPECT_EQ(VersionLabelText(std::string()), "Version " + BuildVersion());
}

TEST_F(RipperWindowTest, HelpOpensTheHelpPageFromTheButtonAndF1) {
    window->GetDlgItem(1010)->NotifyParent(BN_CLICKED);
    // F1 is aimed at the title list rather than the window, so PreTranslateMessage must catch it
    // from a child. Returning true marks it handled. The button and the key each open the same
    // page, so it is recorded twice.
    MSG f1{window->GetDlgItem(1002), WM_KEYDOWN, VK_F1, 0};
    EXPECT_TRUE(window->PreTranslateMessage(&f1));
    const QString page = QString::fromStdString(HelpPagePath("dravik"));
    EXPECT_EQ(desktop.opened, (std::vector<QString>{page, page}));
    EXPECT_TRUE(desktop.messages.empty());

    // A help page that cannot be opened is not passed over in silence.
    desktop.result = kOpenFileNotFound;
    window->GetDlgItem(1010)->NotifyParent(BN_CLICKED);
    EXPECT_EQ(desktop.messages, (std::vector<QString>{"Unable to open the help page:\n\nThe "
                                                      "specified file was not found."}));
}

TEST_F(RipperWindowTest, EnterAndEscapeLeaveItOpenWhileCloseEndsIt) {
    // A zero-delay shot runs once DoModal's loop is running. Escape and Return leave the window
    // modal; only the close request ends it, with IDCANCEL. The second run ends the loop through
    // button 1012 instead.
    QTimer::singleShot(0, [this] {
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_TRUE(window->IsModal());
        window->close(); // the window manager's close request
    });
    EXPECT_EQ(window->DoModal(), IDCANCEL);

    QTimer::singleShot(0, [this] { window->GetDlgItem(1012)->NotifyParent(BN_CLICKED); });
    EXPECT_EQ(window->DoModal(), IDCANCEL);
}

TEST_F(RipperWindowTest, SettingsCombosFollowThePresetAndAreSavedWhenTheWindowGoes) {
    QTemporaryDir folder;
    const std::string option = folder.filePath("Option.ini").toStdString();
    // A window of its own over an option file in a temporary folder, so nothing stored by other
    // tests is read back.
    auto fresh = std::make_unique<CRipperDlg>();
    fresh->Prepare(option);
    auto* preset = fresh->Item<CSkinComboBox>(1017);
    ASSERT_EQ(preset->GetCount(), 6);
    EXPECT_EQ(preset->GetLBText(preset->GetCurSel()),
              "Excellent: Video: 896kbps,   Audio: 112kbps");
    EXPECT_EQ(fresh->Item<CSkinComboBox>(1022)->GetLBText(2), "29.97 ");
    EXPECT_EQ(fresh->GetDlgItem(1107)->GetWindowText(), "10001");

    // The checks follow processEvents so that anything queued by choosing the first preset has run
    // before the other combos are read.
    preset->ChooseEntry(0);
    QCoreApplication::processEvents();
    const std::pair<int, QString> shown[] = {
        {1017, "Low: Video: 384kbps,   Audio: 48kbps"},
        {1020, "320x176"},
        {1024, "384 kbps"},
        {1028, "48 kbps"},
        {1026, "16:9"},
    };
    for (const auto& [id, text] : shown) {
        auto* box = fresh->Item<CSkinComboBox>(id);
        EXPECT_EQ(box->GetLBText(box->GetCurSel()), text) << id;
    }
    fresh->Item<CSkinComboBox>(1026)->ChooseEntry(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(fresh->Settings().aspectIndex, 0);
    QLineEdit* number = fresh->Item<CColorEdit>(1107)->Editor();
    number->selectAll();
    QTest::keyClicks(number, "20500");

    // On disk at once, while the window still stands: a kill loses nothing.
    RipSettings saved;
    // Read back before the window is destroyed: the typed 20500 must already be in the file.
    saved.LoadSettings(option);
    EXPECT_EQ(saved.videoFileNumber, 20500);
    fresh.reset();
    saved.LoadSettings(option);
    // After the window goes, the file holds the Low preset (index 0), its size at index 2 and its
    // 384 kbps video rate, with the aspect chosen by hand after the preset.
    EXPECT_EQ(saved.presetIndex, 0);
    EXPECT_EQ(saved.sizeIndex, 2);
    EXPECT_EQ(saved.videoBitrate, 384);
    EXPECT_EQ(saved.aspectIndex, 0);
    // A new window prepared from the same file selects the same preset and aspect again.
    CRipperDlg reopened;
    reopened.Prepare(option);
    EXPECT_EQ(reopened.Item<CSkinComboBox>(1017)->GetCurSel(), 0);
    EXPECT_EQ(reopened.Item<CSkinComboBox>(1026)->GetCurSel(), 0);
}

TEST_F(RipperWindowTest, FolderButtonTakesTheChosenFolderAndKeepsItOnCancel) {
    AnsweringChooser chooser;
    SetFileChooser(&chooser);
    chooser.answer = "/media/movies";
    // The chosen "/media/movies" is stored as "/media/movies/" and also shown in the path box
    // 1039.
    window->GetDlgItem(1037)->NotifyParent(BN_CLICKED);
    EXPECT_EQ(chooser.askedTitle, "Select output folder");
    EXPECT_EQ(window->Settings().outputFolder, "/media/movies/");
    EXPECT_EQ(window->Item<CSkinPathBox>(1039)->GetText(), "/media/movies/");
    // An empty answer, as from a cancelled chooser, leaves both the setting and the box unchanged.
    chooser.answer.clear();
    window->GetDlgItem(1037)->NotifyParent(BN_CLICKED);
    EXPECT_EQ(window->Settings().outputFolder, "/media/movies/");
    EXPECT_EQ(window->Item<CSkinPathBox>(1039)->GetText(), "/media/movies/");
    SetFileChooser(nullptr);
}

} // namespace

namespace {

// Looks a control up by id and returns Qt's accessibility interface for it.
QAccessibleInterface* Accessible(CRipperDlg& window, int id) {
    return QAccessible::queryAccessibleInterface(window.GetDlgItem(id));
}

// What a screen reader reads of the window: every control has a role and a name, from its
// text, its tooltip or the label beside it; states and values are the controls' own.
TEST_F(RipperWindowTest, EveryControlHasARoleAndANameForScreenReaders) {
    window->show();
    EXPECT_THAT(testsupport::UnnamedOrRoleless(window.get()), testing::IsEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->text(QAccessible::Name),
              "Quarnel");

    QAccessibleInterface* open = Accessible(*window, 1003);
    EXPECT_EQ(open->role(), QAccessible::Button);
    EXPECT_EQ(open->text(QAccessible::Name), "Open dvd movie directory");

    QAccessibleInterface* shutdown = Accessible(*window, 1038);
    EXPECT_EQ(shutdown->role(), QAccessible::CheckBox);
    EXPECT_EQ(shutdown->text(QAccessible::Name), "Shutdown computer when all tasks finished");
    EXPECT_TRUE(shutdown->state().checkable);
    // The toggle is checked against the state read just before, so the test holds whichever way
    // the box starts. The shutdown setting must follow the new state.
    const bool ticked = shutdown->state().checked;
    shutdown->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_NE(shutdown->state().checked, ticked);
    EXPECT_EQ(window->Settings().shutdown != 0, !ticked);

    QAccessibleInterface* size = Accessible(*window, 1020);
    EXPECT_EQ(size->role(), QAccessible::ComboBox);
    EXPECT_EQ(size->text(QAccessible::Name), "Video Size:");
    EXPECT_EQ(size->text(QAccessible::Value), window->Item<CSkinComboBox>(1020)->GetLBText(
                                                  window->Item<CSkinComboBox>(1020)->GetCurSel()));

    QAccessibleInterface* range = Accessible(*window, 1001);
    EXPECT_EQ(range->role(), QAccessible::Slider);
    ASSERT_NE(range->valueInterface(), nullptr);
    // Only the slider's range is checked, since its current position depends on what is loaded.
    EXPECT_LE(range->valueInterface()->minimumValue().toDouble(),
              range->valueInterface()->currentValue().toDouble());

    QAccessibleInterface* list = Accessible(*window, 1002);
    EXPECT_EQ(list->role(), QAccessible::Table);
    ASSERT_NE(list->tableInterface(), nullptr);
    EXPECT_EQ(list->tableInterface()->columnDescription(0), "Episode");

    // The number box's name comes from the label beside it: label 1105 stands at 615,245 and the
    // box 1107 at 685,245.
    auto* number = window->Item<CColorEdit>(1107)->Editor();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(number)->text(QAccessible::Name),
              "File Number:");
}

} // namespace
