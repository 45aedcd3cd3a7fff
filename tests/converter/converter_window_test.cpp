#include "converter/converter_dlg.h"
#include "converter/converter_settings.h"
#include "converter/profile_chooser.h"
#include "platform/program_folder.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "profiles/device_table.h"
#include "skin/skin_button.h"
#include "skin/skin_label.h"
#include "skin/skin_table.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using D = CConverterDlg;

class RecordingDesktop : public IDesktop {
public:
    std::vector<QString> opened;
    int OpenWithDefaultProgram(const QString& target) override {
        opened.push_back(target);
        return kOpenSucceeded;
    }
    void SystemMessageBox(QWidget*, const QString&, const QString&, SystemMessageIcon) override {}
    void Beep() override {}
};

// Answers the folder browser with `answer` (empty: cancelled).
class AnsweringChooser : public IFileChooser {
public:
    QString answer;
    QString BrowseForFolder(QWidget*, const QString&, const QString&) override { return answer; }
    QStringList ChooseFilesToOpen(QWidget*, const QString&, const QString&, bool) override {
        return {};
    }
};

class ConverterWindowTest : public testing::Test {
protected:
    void SetUp() override {
        SetResourceProgram("pellox");
        LoadSkin();
        SetDesktop(&desktop);
        SetFileChooser(&folderChooser);
    }
    void TearDown() override {
        SetDesktop(nullptr);
        SetFileChooser(nullptr);
    }

    std::unique_ptr<CConverterDlg> Open() {
        auto dialog = std::make_unique<CConverterDlg>(nullptr, registry, chooser,
                                                      "/home/u/Videos/pellox/", "1.2.3");
        dialog->Prepare();
        return dialog;
    }

    void Click(CConverterDlg& dialog, int id) {
        QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
    }

    QTemporaryDir folder;
    CRegistry registry{folder.path().toStdString()};
    RecordingDesktop desktop;
    AnsweringChooser folderChooser;
    CIniReader reader;
    ProfileChooser chooser{reader, DRAVIK_BINARY_DIR "/share/pellox/app/"};
};

TEST_F(ConverterWindowTest, PlacesEveryControlOfTheTableAndShowsWhatTheIdleWindowShows) {
    const struct {
        int id;
        QRect rect;
        bool shown;
    } expected[] = {
        {D::IDC_OUTPUT_GROUP, {390, 60, 415, 190}, true},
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
    EXPECT_FALSE(dialog->mask().isEmpty());
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0))) << "the corner is see-through";
    EXPECT_TRUE(dialog->mask().contains(QPoint(412, 275)));
    for (const auto& control : expected) {
        CWnd* item = dialog->GetDlgItem(control.id);
        ASSERT_NE(item, nullptr) << control.id;
        EXPECT_EQ(item->geometry(), control.rect) << control.id;
        EXPECT_EQ(!item->isHidden(), control.shown) << control.id;
    }
    EXPECT_EQ(dialog->Item<CSkinButton>(D::IDC_ADD_FILE)->toolTip(),
              "Add a video to converting task");
    EXPECT_EQ(dialog->Item<CSkinButton>(D::IDC_STOP)->toolTip(), "Stop Converting");
    EXPECT_EQ(dialog->Item<CSkinButton>(D::IDC_OUTPUT_BUTTON)->toolTip(),
              "Select the output directory");
    EXPECT_TRUE(dialog->Item<CSkinButton>(D::IDC_SHUTDOWN)->IsCheckBox());
}

TEST_F(ConverterWindowTest, OpensOnThePspWithItsDescriptionAndWithoutTheOtherDevicesChoosers) {
    auto dialog = Open();
    EXPECT_EQ(chooser.Device(), kDevicePsp);
    EXPECT_FALSE(chooser.ListTitles().empty());
    CWnd* description = dialog->GetDlgItem(D::IDC_DESCRIPTION);
    EXPECT_EQ(description->GetWindowText().toStdString(), chooser.Description());
    EXPECT_FALSE(description->GetWindowText().isEmpty());
    EXPECT_FALSE(description->isHidden());
    EXPECT_FALSE(dialog->GetDlgItem(D::IDC_PROFILE_LABEL)->isHidden());
    for (int id : {int(D::IDC_SETTING), int(D::IDC_SETTING_LABEL), int(D::IDC_VOLUME),
                   int(D::IDC_QUALITY_LABEL), int(D::IDC_3GP_TYPE), int(D::IDC_3GP_TYPE_LABEL)})
        EXPECT_TRUE(dialog->GetDlgItem(id)->isHidden()) << id;
}

TEST_F(ConverterWindowTest, VersionLabelShowsTheStoredVersionOrElseTheProgramsOwn) {
    EXPECT_EQ(Open()->Item<CSkinLabel>(D::IDC_VERSION)->Text(), "V 1.2.3");
    registry.SetDefaultValue(kVersionKey, "2.0 beta");
    EXPECT_EQ(Open()->Item<CSkinLabel>(D::IDC_VERSION)->Text(), "V 2.0 beta");
}

TEST_F(ConverterWindowTest, OutputFolderIsShownAsStoredAndUsedWithATrailingSlash) {
    auto fresh = Open();
    EXPECT_EQ(fresh->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText(), "/home/u/Videos/pellox/");
    EXPECT_EQ(fresh->OutputDir(), "/home/u/Videos/pellox/");

    // A long path is kept whole.
    const std::string deep = "/media/disk/" + std::string(600, 'x') + "/films";
    registry.SetDefaultValue(kDestinationKey, deep);
    auto dialog = Open();
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText().toStdString(), deep);
    EXPECT_EQ(dialog->OutputDir(), deep + "/");
}

TEST_F(ConverterWindowTest, FolderButtonSavesTheChosenFolderAndCancellingSavesThePreviousAgain) {
    registry.SetDefaultValue(kDestinationKey, "/srv/old");
    auto dialog = Open();
    folderChooser.answer = "";
    Click(*dialog, D::IDC_OUTPUT_BUTTON);
    EXPECT_EQ(registry.DefaultValue(kDestinationKey), "/srv/old/");
    EXPECT_EQ(dialog->GetDlgItem(D::IDC_OUTPUT_FOLDER)->GetWindowText(), "/srv/old");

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
    EXPECT_EQ(desktop.opened[0].toStdString(), HelpPagePath("pellox"));
}

TEST_F(ConverterWindowTest, EnterAndEscapeLeaveTheWindowOpenAndCloseEndsIt) {
    CConverterDlg dialog(nullptr, registry, chooser, "/tmp/out/", "1.2.3");
    bool stillOpenAfterKeys = false;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        stillOpenAfterKeys = dialog.isVisible();
        QTest::mouseClick(dialog.GetDlgItem(D::IDC_CLOSE), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpenAfterKeys);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
