/*
 * Builds the converter's main window against a registry in a temporary folder and the profile
 * files in the build tree, then drives it with Qt test clicks and key presses. The fixture points
 * the desktop and folder-browser services at recording fakes in SetUp and detaches them in
 * TearDown, so opened paths and message boxes can be checked. Open() runs Prepare() before
 * returning the window, and each call reads the registry afresh. The tests cover placement and
 * visibility, the device bar and what each device shows, keyboard and Tab order, the version, the
 * output folder, help, closing, skin loading and screen-reader names.
 */
#include "converter/converter_dlg.h"
#include "converter/converter_settings.h"
#include "converter/device_bar.h"
#include "converter/profile_chooser.h"
#include "converter/skin_file.h"
#include "converter/skin_loader.h"
#include "converter/source_items.h"
#include "converter/splash_wnd.h"
#include "platform/program_folder.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "profiles/device_table.h"
#include "runner/output_names.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_label.h"
#include "skin/skin_list_box.h"
#include "skin/skin_table.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/reading_order.h"

#include <QAccessible>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

using D = CConverterDlg;

// Records each path it is asked to open and each message box as "caption: text", and answers every
// open with `result` so a test can make opening fail.
class RecordingDesktop : public IDesktop {
public:
    std::vector<QString> opened;
    std::vector<QString> messages; // caption: text
    // Starts as success; the help test sets kOpenPathNotFound to make the next open fail.
    int result = kOpenSucceeded;
    int OpenWithDefaultProgram(const QString& target) override {
        opened.push_back(target);
        return result;
    }
    void SystemMessageBox(QWidget*, const QString& caption, const QString& text,
                          SystemMessageIcon) override {
        messages.push_back(caption + ": " + text);
    }
    void Beep() override {}
};

// Answers the folder browser with `answer` (empty: cancelled).
class AnsweringChooser : public IFileChooser {
public:
    QString answer;
    QString BrowseForFolder(QWidget*, const QString&, const QString&) override { return answer; }
    // File picking always answers with no files; only the folder browser is scripted.
    QStringList ChooseFilesToOpen(QWidget*, const QString&, const QString&, bool) override {
        return {};
    }
};

class ConverterWindowTest : public testing::Test {
protected:
    // The program name is set before LoadSkin, and both fakes are registered before any test opens
    // a window, so every service call from the window lands in desktop and folderChooser.
    void SetUp() override {
        SetResourceProgram("pellox");
        LoadSkin();
        SetDesktop(&desktop);
        SetFileChooser(&folderChooser);
    }
    // The global hooks are cleared because desktop and folderChooser are members that die with the
    // fixture.
    void TearDown() override {
        SetDesktop(nullptr);
        SetFileChooser(nullptr);
    }

    // /home/u/Videos/pellox/ is the folder shown when none is stored and 1.2.3 the version shown
    // when none is stored, as the output-folder and version tests show; values set in the registry
    // between calls appear in the next window.
    std::unique_ptr<CConverterDlg> Open() {
        auto dialog = std::make_unique<CConverterDlg>(nullptr, registry, chooser,
                                                      "/home/u/Videos/pellox/", "1.2.3");
        dialog->Prepare();
        return dialog;
    }

    void Click(CConverterDlg& dialog, int id) {
        QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
    }

    // Members are built in declaration order: folder before registry, which takes its path, and
    // reader before chooser, which takes it.
    QTemporaryDir folder;
    CRegistry registry{folder.path().toStdString()};
    RecordingDesktop desktop;
    AnsweringChooser folderChooser;
    CIniReader reader;
    ProfileChooser chooser{reader, DRAVIK_BINARY_DIR "/share/pellox/app/"};
};

TEST_F(ConverterWindowTest, PlacesEveryControlOfTheTableAndShowsWhatTheIdleWindowShows) {
    // Each row gives a control id, its rectangle in window pixels and whether it shows in the idle
    // window on the PSP; IDC_START and IDC_STOP share a rectangle, and only the start button
    // shows.
    const struct {
        int id;
        QRect rect;
        bool shown;
    } expected[] = {
        {D::IDC_OUTPUT_GROUP, {390, 60, 415, 190}, true},
        {D::IDC_DEVICE_BAR, {380, 40, 436, 17}, true},
        {D::IDC_PROFILE_LIST, {400, 160, 390, 80}, true},
        {D::IDC_3GP_TYPE, {530, 75, 260, 19}, false},
        {D::IDC_3GP_TYPE_LABEL, {400, 75, 120, 19}, false},
        {D::IDC_PROFILE_LABEL, {400, 142, 80, 15}, true},
        {D::IDC_DESCRIPTION, {400, 78, 390, 60}, true},
        {D::IDC_SETTING, {485, 85, 305, 19}, false},
        {D::IDC_SETTING_LABEL, {400, 85, 80, 19}, false},
        {D::IDC_VIDEO_TYPE, {485, 112, 110, 19}, false},
        {D::IDC_VIDEO_SIZE_LABEL, {600, 112, 75, 19}, false},
        {D::IDC_VIDEO_QUALITY, {680, 140, 110, 19}, false},
        {D::IDC_VIDEO_ASPECT, {485, 168, 110, 19}, false},
        {D::IDC_ASPECT_LABEL, {400, 168, 80, 19}, false},
        {D::IDC_VOLUME, {680, 223, 110, 19}, false},
        {D::IDC_SAMPLE_RATE_LABEL, {400, 223, 80, 19}, false},
        {D::IDC_OUTPUT_LABEL, {400, 258, 100, 19}, true},
        {D::IDC_OUTPUT_FOLDER, {505, 258, 230, 15}, true},
        {D::IDC_OUTPUT_BUTTON, {744, 250, 30, 30}, true},
        {D::IDC_SHUTDOWN, {400, 283, 350, 15}, true},
        {D::IDC_SOURCE_LIST, {10, 317, 790, 145}, true},
        {D::IDC_LOGO, {17, 60, 346, 188}, true},
        {D::IDC_RANGE, {18, 250, 346, 20}, true},
        {D::IDC_PREVIEW, {165, 267, 25, 25}, true},
        {D::IDC_STOP_PREVIEW, {192, 267, 25, 25}, true},
        {D::IDC_ADD_FILE, {265, 500, 32, 32}, true},
        {D::IDC_REMOVE, {305, 500, 32, 32}, true},
        {D::IDC_REMOVE_ALL, {345, 500, 32, 32}, true},
        {D::IDC_START, {385, 485, 50, 50}, true},
        {D::IDC_STOP, {385, 485, 50, 50}, false},
        {D::IDC_HELP, {525, 500, 32, 32}, true},
        {D::IDC_CLOSE, {785, 8, 18, 18}, true},
        {D::IDC_MINIMIZE, {765, 8, 18, 18}, true},
        {D::IDC_VERSION, {475, 15, 120, 15}, true},
    };
    auto dialog = Open();
    EXPECT_EQ(dialog->size(), D::kSize);
    // The window is shaped by a mask: the corner point (0, 0) lies outside it, while (412, 275)
    // inside the body lies within.
    EXPECT_FALSE(dialog->mask().isEmpty());
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0))) << "the corner is see-through";
    EXPECT_TRUE(dialog->mask().contains(QPoint(412, 275)));
    for (const auto& control : expected) {
        CWnd* item = dialog->GetDlgItem(control.id);
        ASSERT_NE(item, nullptr) << control.id;
        EXPECT_EQ(item->geometry(), control.rect) << control.id;
        // isHidden() reads the control's own hidden state, so this works while the window itself
        // has not been shown.
        EXPECT_EQ(!item->isHidden(), control.shown) << control.id;
    }
    EXPECT_EQ(dialog->Item<CSkinButton>(D::IDC_ADD_FILE)->toolTip(),
              "Add a video to converting task");
    // The hidden stop button still carries its tooltip.
    EXPECT_EQ(dialog->Item<CSkinButton>(D::IDC_STOP)->toolTip(), "Stop Converting");
    EXPECT_EQ(dialog->Item<CSkinButton>(D::IDC_OUTPUT_BUTTON)->toolTip(),
              "Select the output directory");
    // The shutdown control is a skin button that behaves as a check box.
    EXPECT_TRUE(dialog->Item<CSkinButton>(D::IDC_SHUTDOWN)->IsCheckBox());
}

TEST_F(ConverterWindowTest, OpensOnThePspWithItsDefaultProfileAndWithoutTheOtherDevicesChoosers) {
    auto dialog = Open();
    EXPECT_EQ(dialog->Choices().Current().device, kDevicePsp);
    EXPECT_EQ(dialog->Item<CDeviceBar>(D::IDC_DEVICE_BAR)->Device(), kDevicePsp);
    auto* list = dialog->Item<CSkinListBox>(D::IDC_PROFILE_LIST);
    // The list holds exactly the titles the chooser loaded for the PSP; more than 16 are required
    // because the device-bar test scrolls to entry 16.
    ASSERT_EQ(list->GetCount(), static_cast<int>(chooser.ListTitles().size()));
    EXPECT_GT(list->GetCount(), 16);
    EXPECT_EQ(list->GetText(0).toStdString(), chooser.ListTitles()[0]);
    // The shipped file's DefaultProfile counts from 1.
    CIniReader psp;
    psp.SetPath(DRAVIK_BINARY_DIR "/share/pellox/app/PSP_Profile.ini");
    // Reads the default from the same PSP file the chooser loads, so the check follows any edit to
    // that file.
    EXPECT_EQ(list->GetCurSel(), std::stoi(psp.GetString("Info", "DefaultProfile")) - 1);
    EXPECT_EQ(dialog->Choices().Current().listPosition, list->GetCurSel());

    CWnd* description = dialog->GetDlgItem(D::IDC_DESCRIPTION);
    EXPECT_EQ(description->GetWindowText().toStdString(), chooser.Description());
    EXPECT_FALSE(description->GetWindowText().isEmpty());
    EXPECT_FALSE(description->isHidden());
    EXPECT_FALSE(dialog->GetDlgItem(D::IDC_PROFILE_LABEL)->isHidden());
    // Choosers the PSP does not use stay hidden.
    for (int id : {int(D::IDC_SETTING), int(D::IDC_SETTING_LABEL), int(D::IDC_VOLUME),
                   int(D::IDC_QUALITY_LABEL), int(D::IDC_3GP_TYPE), int(D::IDC_3GP_TYPE_LABEL)})
        EXPECT_TRUE(dialog->GetDlgItem(id)->isHidden()) << id;
}

// The user reaches all six devices from the bar; what each shows follows it, and whoever reads
// the Output column hears each change.
TEST_F(ConverterWindowTest, DeviceBarSwitchesDevicesAndTheOutputNameFollows) {
    auto dialog = Open();
    std::vector<ConversionChoices> heard;
    // Every reported change is kept, and output() computes from the latest one the name the Output
    // column would give the sample item.
    dialog->Choices().SetChangeListener(
        [&](const ConversionChoices& now) { heard.push_back(now); });
    // The 12345 passed here appears in the PSP-style names below, such as M4V12345.MP4.
    const SourceItem item = NewSourceItem("/films/clip.avi", 60, 12345);
    auto output = [&] {
        const ConversionChoices& now = heard.back();
        return OutputText(item, now.device, now.type3gp, now.listPosition);
    };
    auto* bar = dialog->Item<CDeviceBar>(D::IDC_DEVICE_BAR);
    auto clickTab = [&](int device) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(device).center());
    };

    auto* list = dialog->Item<CSkinListBox>(D::IDC_PROFILE_LIST);
    // Entry 16 is scrolled to the top and the click lands half a row below the list's first pixel,
    // so it hits row 16.
    list->SetTopIndex(16);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(40, 1 + CSkinListBox::kRowHeight / 2));
    EXPECT_EQ(list->GetCurSel(), 16);
    ASSERT_FALSE(heard.empty());
    // Entry 16 of the PSP list gives MAQ12345.MP4, where the PSP's default gives M4V12345.MP4, as
    // the end of this test shows.
    EXPECT_EQ(output(), "MAQ12345.MP4");

    clickTab(kDeviceIpod);
    EXPECT_EQ(bar->Device(), kDeviceIpod);
    // The iPod names the output after the source: clip.mp4.
    EXPECT_EQ(output(), "clip.mp4");
    for (int id : {int(D::IDC_SETTING), int(D::IDC_VIDEO_TYPE), int(D::IDC_VOLUME_LABEL),
                   int(D::IDC_CHANNELS)})
        EXPECT_FALSE(dialog->GetDlgItem(id)->isHidden()) << id;
    for (int id : {int(D::IDC_PROFILE_LIST), int(D::IDC_DESCRIPTION), int(D::IDC_3GP_TYPE)})
        EXPECT_TRUE(dialog->GetDlgItem(id)->isHidden()) << id;
    // The iPod shows the chooser's custom settings; the size box opens on entry 3, "320 x 240".
    auto* setting = dialog->Item<CSkinComboBox>(D::IDC_SETTING);
    EXPECT_EQ(setting->GetCount(), static_cast<int>(chooser.CustomTitles().size()));
    EXPECT_EQ(setting->GetCurSel(), chooser.CustomSelection());
    EXPECT_EQ(dialog->Item<CSkinComboBox>(D::IDC_VIDEO_SIZE)->GetLBText(3), "320 x 240");
    EXPECT_EQ(dialog->Item<CSkinComboBox>(D::IDC_VIDEO_SIZE)->GetCurSel(), 3);
    dialog->Item<CSkinComboBox>(D::IDC_VIDEO_SIZE)->ChooseEntry(0);
    // Lets the window handle the choice before it is read back; index 1 of custom.choice follows
    // the size box, which now holds entry 0.
    PumpMessages();
    EXPECT_EQ(dialog->Choices().Current().custom.choice[1], 0);

    clickTab(kDevice3gp);
    EXPECT_EQ(output(), "clip.3gp");
    EXPECT_FALSE(dialog->GetDlgItem(D::IDC_3GP_TYPE)->isHidden());
    // On the 3GP device the description moves to y 100 and shrinks to 38 pixels high, below the
    // type chooser at y 75; the list devices put it back at (400, 78, 390, 60).
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_DESCRIPTION)->geometry(), QRect(400, 100, 390, 38));
    dialog->Item<CSkinComboBox>(D::IDC_3GP_TYPE)->ChooseEntry(kType3gp2Aac);
    PumpMessages();
    // The 3GP2 AAC type gives the .3g2 extension, and the description matches the chooser's again.
    EXPECT_EQ(output(), "clip.3g2");
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_DESCRIPTION)->GetWindowText().toStdString(),
              chooser.Description());

    // Visits the four list devices and ends on the PSP; each shows the profile list, hides the
    // type chooser and puts the description back in its usual place.
    for (int device : {kDeviceXbox, kDevicePocketPc, kDevicePmp, kDevicePsp}) {
        clickTab(device);
        EXPECT_EQ(heard.back().device, device);
        EXPECT_FALSE(dialog->GetDlgItem(D::IDC_PROFILE_LIST)->isHidden()) << device;
        EXPECT_TRUE(dialog->GetDlgItem(D::IDC_3GP_TYPE)->isHidden()) << device;
        EXPECT_EQ(dialog->GetDlgItem(D::IDC_DESCRIPTION)->geometry(), QRect(400, 78, 390, 60));
    }
    EXPECT_EQ(output(), "M4V12345.MP4") << "the PSP's own default again";
}

// From the keyboard the bar moves one tab at a time and stops at its ends.
TEST_F(ConverterWindowTest, DeviceBarKeysChooseTheNeighbouringOrTheEndTab) {
    auto dialog = Open();
    auto* bar = dialog->Item<CDeviceBar>(D::IDC_DEVICE_BAR);
    // Starting on the PSP: Left twice stops at the iPod, the first tab; End goes to the PMP, the
    // last; Right there stays put; Home returns to the iPod; Right then reaches the PSP.
    const struct {
        Qt::Key key;
        int device;
    } steps[] = {
        {Qt::Key_Left, kDeviceIpod}, {Qt::Key_Left, kDeviceIpod}, {Qt::Key_End, kDevicePmp},
        {Qt::Key_Right, kDevicePmp}, {Qt::Key_Home, kDeviceIpod}, {Qt::Key_Right, kDevicePsp},
    };
    for (const auto& step : steps) {
        QTest::keyClick(bar, step.key);
        EXPECT_EQ(dialog->Choices().Current().device, step.device) << step.key;
        EXPECT_EQ(bar->Device(), step.device) << step.key;
    }
}

TEST_F(ConverterWindowTest, WhileConvertingTheDeviceSideChangesNothing) {
    auto dialog = Open();
    // While converting, neither a tab click nor a WM_DEVICE_BAR_CHANGE sent straight to the window
    // changes the device, and the device choosers are disabled.
    dialog->DevicePanel().SetConverting(true);
    auto* bar = dialog->Item<CDeviceBar>(D::IDC_DEVICE_BAR);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(kDeviceXbox).center());
    dialog->SendMessage(WM_DEVICE_BAR_CHANGE, kDeviceXbox); // even when it gets through
    EXPECT_EQ(dialog->Choices().Current().device, kDevicePsp);
    EXPECT_EQ(bar->Device(), kDevicePsp);
    for (int id :
         {int(D::IDC_PROFILE_LIST), int(D::IDC_3GP_TYPE), int(D::IDC_SETTING), int(D::IDC_VOLUME)})
        EXPECT_FALSE(dialog->GetDlgItem(id)->isEnabled()) << id;

    // Once converting ends, the same click switches the device again, so the earlier refusal came
    // from the converting state.
    dialog->DevicePanel().SetConverting(false);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(kDeviceXbox).center());
    EXPECT_EQ(dialog->Choices().Current().device, kDeviceXbox);
}

// Where a control stands in the window's reading order: the title bar, the preview column, the
// device column, the source list, the bottom row.
int BlockOf(const QRect& place) {
    // The limits come from the control table: title-bar controls end above y 35, the two upper
    // columns end above y 305 and split at x 375, the source list ends above y 480, and the bottom
    // row lies below; the source list at (10, 317, 790, 145) has bottom 461, so it is block 3.
    if (place.bottom() < 35)
        return 0;
    if (place.bottom() < 305)
        return place.left() < 375 ? 1 : 2;
    return place.bottom() < 480 ? 3 : 4;
}

// Tab goes round every control the device shows once, block by block, each block row by row
// from the left; the device column's choosers differ by device.
TEST_F(ConverterWindowTest, TabFollowsTheColumnsOfTheWindowForEveryDevice) {
    auto dialog = Open();
    // Keyboard focus only moves inside the active window, so the test waits until the window is
    // active.
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    for (int device : {kDevicePsp, kDeviceIpod, kDevice3gp}) {
        SCOPED_TRACE(testing::Message() << "device " << device);
        dialog->DevicePanel().OnDeviceBar(device);
        std::set<QWidget*> reachable;
        // Reachable means a child control, not a separate window, that is visible within the
        // window, enabled and takes Tab focus.
        for (QWidget* control : dialog->findChildren<QWidget*>())
            if (!control->isWindow() && control->isVisibleTo(dialog.get()) &&
                control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
                reachable.insert(control);

        // Starts on the minimize button and counts Tab presses until focus comes back to it.
        QWidget* first = dialog->GetDlgItem(D::IDC_MINIMIZE);
        first->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(first->hasFocus());
        std::vector<QWidget*> visited = {first};
        // One press per reachable control plus one to come back is enough; a cycle that never
        // returns ends the loop and fails the next check.
        for (size_t presses = 0; presses <= reachable.size(); ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first)
                break;
            visited.push_back(QApplication::focusWidget());
        }
        ASSERT_EQ(QApplication::focusWidget(), first) << "Tab did not come round";
        // The set check finds controls Tab skips or reaches wrongly; the size check finds a
        // control met twice, which the set alone would hide.
        EXPECT_EQ(std::set<QWidget*>(visited.begin(), visited.end()), reachable);
        EXPECT_EQ(visited.size(), reachable.size()) << "a control was met twice";
        // StopsOutOfReadingOrder ranks each stop with BlockOf; an empty result means Tab follows
        // the blocks.
        EXPECT_THAT(testsupport::StopsOutOfReadingOrder(dialog.get(), visited, BlockOf),
                    testing::IsEmpty());
    }
}

TEST_F(ConverterWindowTest, SplashClosesWhenTheWindowIsSetUp) {
    CSplashWnd splash;
    splash.ShowNow();
    EXPECT_TRUE(splash.isVisible());
    // The splash takes the size of its bitmap.
    EXPECT_EQ(splash.size(), LoadBitmap(CSplashWnd::kBitmap).size());
    CConverterDlg dialog(nullptr, registry, chooser, "/tmp/out/", "1.2.3");
    // The splash is handed over before Prepare, which must close it.
    dialog.SetSplash(&splash);
    dialog.Prepare();
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(ConverterWindowTest, VersionLabelShowsTheStoredVersionOrElseTheProgramsOwn) {
    // A version stored under kVersionKey overrides the one passed to the window; the label puts "V
    // " before it.
    EXPECT_EQ(Open()->Item<CSkinLabel>(D::IDC_VERSION)->Text(), "V 1.2.3");
    registry.SetDefaultValue(kVersionKey, "2.0 beta");
    EXPECT_EQ(Open()->Item<CSkinLabel>(D::IDC_VERSION)->Text(), "V 2.0 beta");
}

TEST_F(ConverterWindowTest, OutputFolderIsShownAsStoredAndUsedWithATrailingSlash) {
    auto fresh = Open();
    // With nothing stored, the folder given to the constructor is shown and used as it is, already
    // ending in a slash.
    EXPECT_EQ(fresh->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText(), "/home/u/Videos/pellox/");
    EXPECT_EQ(fresh->OutputDir(), "/home/u/Videos/pellox/");

    // A long path is kept whole.
    const std::string deep = "/media/disk/" + std::string(600, 'x') + "/films";
    // Stored without a trailing slash, so it is shown as stored while OutputDir() appends one:
    // deep + "/".
    registry.SetDefaultValue(kDestinationKey, deep);
    auto dialog = Open();
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText().toStdString(), deep);
    EXPECT_EQ(dialog->OutputDir(), deep + "/");
}

TEST_F(ConverterWindowTest, FolderButtonSavesTheChosenFolderAndCancellingSavesThePreviousAgain) {
    registry.SetDefaultValue(kDestinationKey, "/srv/old");
    auto dialog = Open();
    // An empty answer means the browse was cancelled: the previous folder is stored again with a
    // trailing slash, while the label keeps it without one.
    folderChooser.answer = "";
    Click(*dialog, D::IDC_OUTPUT_BUTTON);
    EXPECT_EQ(registry.DefaultValue(kDestinationKey), "/srv/old/");
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText(), "/srv/old");

    // A name with an accented letter and a space must reach the registry, the label and
    // OutputDir() unchanged.
    folderChooser.answer = "/srv/Vidéos neuves";
    Click(*dialog, D::IDC_OUTPUT_BUTTON);
    EXPECT_EQ(registry.DefaultValue(kDestinationKey), "/srv/Vidéos neuves/");
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText(), "/srv/Vidéos neuves");
    EXPECT_EQ(dialog->OutputDir(), "/srv/Vidéos neuves/");
}

TEST_F(ConverterWindowTest, HelpOpensTheProgramsHelpPage) {
    auto dialog = Open();
    Click(*dialog, D::IDC_HELP);
    ASSERT_EQ(desktop.opened.size(), 1u);
    // HelpPagePath gives the expected path for the program name set in SetUp.
    EXPECT_EQ(desktop.opened[0].toStdString(), HelpPagePath("pellox"));
    EXPECT_TRUE(desktop.messages.empty());

    // A help page that cannot be opened is not passed over in silence.
    desktop.result = kOpenPathNotFound;
    Click(*dialog, D::IDC_HELP);
    // The caption is empty, so the recorded message starts with ": ", and the text carries the
    // path-not-found reason.
    EXPECT_EQ(desktop.messages,
              (std::vector<QString>{": Unable to open the help page:\n\nThe specified path was "
                                    "not found."}));
}

TEST_F(ConverterWindowTest, EnterAndEscapeLeaveTheWindowOpenAndCloseEndsIt) {
    CConverterDlg dialog(nullptr, registry, chooser, "/tmp/out/", "1.2.3");
    bool stillOpenAfterKeys = false;
    // DoModal blocks in its own event loop, so the keys and the click are queued with a zero-delay
    // timer to run inside it.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        stillOpenAfterKeys = dialog.isVisible();
        QTest::mouseClick(dialog.GetDlgItem(D::IDC_CLOSE), Qt::LeftButton);
    });
    // The close button ends the modal loop with IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Escape and Return must not end the window, as they would in a standard dialog.
    EXPECT_TRUE(stillOpenAfterKeys);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

namespace {

// A skin in a folder whose name is not ASCII, its pictures in a folder beside the skin file.
class ConverterSkinTest : public ConverterWindowTest {
protected:
    // Writes a 60 x 20 Title.bmp into "Thèmes bleus/Images" and a skin file beside that folder
    // whose first line, directory=Images, points the pictures there; lines end in CR LF, written
    // in binary mode so they stay that way, and the skin path is stored in the registry and
    // returned.
    std::string WriteSkin(const std::string& lines) {
        const QString pictures = folder.path() + "/Thèmes bleus/Images";
        QDir().mkpath(pictures);
        QImage title(60, 20, QImage::Format_RGB32);
        title.fill(QColor(10, 120, 200));
        title.save(pictures + "/Title.bmp");
        const std::string skin = (folder.path() + "/Thèmes bleus/bleu.ini").toStdString();
        std::ofstream(skin, std::ios::binary) << "directory=Images\r\n" << lines;
        registry.SetDefaultValue(kSkinIniKey, skin);
        return skin;
    }
    // Compares pixels, because two pixmaps of the same picture are separate objects.
    static bool Same(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }
};

TEST_F(ConverterSkinTest, WithoutASkinEveryPieceIsBuiltIn) {
    EXPECT_TRUE(LoadConverterSkin(registry));
    EXPECT_TRUE(Same(Skin().background, LoadBitmap(176)));
    EXPECT_TRUE(Same(Skin().title, LoadBitmap(175)));
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ConverterSkinTest, PiecesComeFromTheSkinAndALineWithSpacesDoesNotMatch) {
    // The key TITLE in capitals still matches and gives the 60 x 20 picture, while "background =
    // Title.bmp" with spaces does not, so the built-in background stays; the stored skin path is
    // kept because nothing failed.
    const std::string skin = WriteSkin("TITLE=Title.bmp\r\nbackground = Title.bmp\r\n");
    EXPECT_TRUE(LoadConverterSkin(registry));
    EXPECT_EQ(Skin().title.size(), QSize(60, 20));
    EXPECT_TRUE(Same(Skin().background, LoadBitmap(176)));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(registry.DefaultValue(kSkinIniKey), skin);
}

TEST_F(ConverterSkinTest, AMissingPictureIsToldClearsTheSkinAndCarriesOnBuiltIn) {
    WriteSkin("title=Title.bmp\r\nbackground=Missing.bmp\r\n");
    // One missing picture fails the whole load: the title already found is dropped too, the skin
    // key is cleared and one message names the picture's full path.
    EXPECT_FALSE(LoadConverterSkin(registry));
    const QString missing = folder.path() + "/Thèmes bleus/Images/Missing.bmp";
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0],
              "Error: Cannot load " + missing + "\n" + QString(kSkinFailureMessage));
    EXPECT_EQ(registry.DefaultValue(kSkinIniKey), "");
    EXPECT_TRUE(Same(Skin().title, LoadBitmap(175))) << "no half skin";
    EXPECT_TRUE(Same(Skin().background, LoadBitmap(176)));

    // With the key cleared, the next load finds no skin and succeeds without a message.
    desktop.messages.clear();
    EXPECT_TRUE(LoadConverterSkin(registry)) << "the next start is quiet";
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ConverterSkinTest, ASkinOrPictureThatIsNoFileStartsBuiltInWithAMessage) {
    const std::string fifo = (folder.path() + "/skin.fifo").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (folder.path() + "/large.ini").toStdString();
    // One byte over kLargestSkinFileBytes gives the oversized case.
    std::ofstream(large) << std::string(kLargestSkinFileBytes + 1, 'x');
    struct Case {
        std::string skinIni; // the skin file itself, or empty for a skin naming `picture`
        std::string picture;
        const char* why;
    };
    // Three cases name the skin file itself (a FIFO, /dev/zero, an oversized file) and two name a
    // picture inside a written skin; each must fail with its reason followed by the shared failure
    // text.
    const Case cases[] = {
        {fifo, "", "not a regular file"},        {"/dev/zero", "", "not a regular file"},
        {large, "", "larger than 64 KB"},        {"", fifo, "not a regular file"},
        {"", "/dev/zero", "not a regular file"},
    };
    for (const Case& c : cases) {
        desktop.messages.clear();
        std::string named = c.skinIni;
        if (named.empty())
            named = WriteSkin("title=Title.bmp\r\nbackground=" + c.picture + "\r\n");
        // Stored on every pass because the previous pass's failure cleared the key.
        registry.SetDefaultValue(kSkinIniKey, named);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(LoadConverterSkin(registry)) << named;
        // Goal 1 s, held at twice it: a FIFO or /dev/zero read as a skin never ends.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        ASSERT_EQ(desktop.messages.size(), 1u) << named;
        EXPECT_TRUE(desktop.messages[0].contains(c.why)) << desktop.messages[0].toStdString();
        EXPECT_TRUE(desktop.messages[0].endsWith(kSkinFailureMessage));
        EXPECT_EQ(registry.DefaultValue(kSkinIniKey), "");
        EXPECT_TRUE(Same(Skin().background, LoadBitmap(176)));
    }
}

} // namespace

namespace {

// What a screen reader reads of the window: every control has a role and a name; the source
// list is a table under its column titles.
TEST_F(ConverterWindowTest, EveryControlHasARoleAndANameForScreenReaders) {
    auto dialog = Open();
    dialog->show();
    // UnnamedOrRoleless lists the controls that lack a role or a name, and the list must be empty.
    EXPECT_THAT(testsupport::UnnamedOrRoleless(dialog.get()), testing::IsEmpty());
    // The control is fetched by its raw id and must read as a table with at least one column.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog->GetDlgItem(1011));
    EXPECT_EQ(list->role(), QAccessible::Table);
    ASSERT_NE(list->tableInterface(), nullptr);
    EXPECT_GT(list->tableInterface()->columnCount(), 0);
    QAccessibleInterface* add = QAccessible::queryAccessibleInterface(dialog->GetDlgItem(1012));
    EXPECT_EQ(add->role(), QAccessible::Button);
    EXPECT_EQ(add->text(QAccessible::Name), "Add a video to converting task");
}

} // namespace
