/*
 * Drives the PSP movie manager window with Qt Test. It uses a fake desktop that records system
 * message boxes and a fake drive list whose removable volumes each test sets. Open constructs the
 * dialog on the local folder and calls Prepare. The tests then check the layout, both movie lists,
 * thumbnails that load in the background, the space gauge, the copy and delete buttons, and the
 * drive choice. Skinned message boxes are modal, so a polling timer answers them while the click
 * that opened them waits. The last tests check the gauge on its own and the refusal to open during
 * conversion.
 */
#include "platform/program_folder.h"
#include "platform/ui/desktop.h"
#include "platform/ui/resources.h"
#include "pspmanager/cylinder_gauge.h"
#include "pspmanager/drop_down_list.h"
#include "pspmanager/manager_launch.h"
#include "pspmanager/movie_list_ctrl.h"
#include "pspmanager/psp_movie_manager_dlg.h"
#include "skin/message_box.h"
#include "skin/skin_label.h"
#include "skin/skin_table.h"
#include "tests/pspmanager/psp_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pspfixture;

namespace {

// Records each system message box as a caption and text pair, so tests can assert on them without
// a window blocking; opening a file always reports success.
class RecordingDesktop : public IDesktop {
public:
    std::vector<std::pair<QString, QString>> boxes; // caption, text
    int OpenWithDefaultProgram(const QString&) override { return kOpenSucceeded; }
    void SystemMessageBox(QWidget*, const QString& caption, const QString& text,
                          SystemMessageIcon) override {
        boxes.emplace_back(caption, text);
    }
    void Beep() override {}
};

// Every volume reports the same space: 1 GiB in total and 3 × 256 MiB = 768 MiB free. These
// figures give the gauge's 25 % and its captions.
class StickDrives : public IPspDrives {
public:
    std::vector<VolumeInfo> volumes;
    std::vector<VolumeInfo> RemovableVolumes() override { return volumes; }
    std::optional<VolumeSpace> SpaceOf(const std::string&) override {
        return VolumeSpace{1ull << 30, 3ull << 28};
    }
};

// Answers the next skinned message box by pressing its first button (Yes), and keeps its text.
class BoxAnswerer {
public:
    // A modal box runs its own loop, so the click that shows it does not return until the box
    // closes. Polling every 20 ms from inside that loop finds the box, keeps its message and
    // presses the first button.
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = dynamic_cast<CMessageBoxDlg*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = box->Item<CSkinLabel>(MessageBoxLayout::Ripper().messageId)->Text();
            QTest::mouseClick(box->GetDlgItem(CMessageBoxDlg::kFirstButton), Qt::LeftButton);
        });
        m_timer.start(20);
    }
    QString shown;

private:
    QTimer m_timer;
};

// Thumbnails pass through JPEG and scaling, so colours are compared with a tolerance of under 10
// per channel.
bool Near(QRgb pixel, QColor colour) {
    return std::abs(qRed(pixel) - colour.red()) < 10 &&
           std::abs(qGreen(pixel) - colour.green()) < 10 &&
           std::abs(qBlue(pixel) - colour.blue()) < 10;
}

class ManagerWindowTest : public testing::Test {
protected:
    // Each test starts with a fresh local folder holding one movie, M4V00001, of 1 MiB, plus its
    // thumbnail in (200, 30, 30); later checks look for that red.
    void SetUp() override {
        SetResourceProgram("dravik");
        LoadSkin();
        SetDesktop(&desktop);
        local = FreshFolder("window/computer");
        WritePair(local, "M4V00001", 1 << 20, 200, 30, 30);
    }
    // The recording desktop dies with the fixture, so it is unhooked before the next test runs.
    void TearDown() override { SetDesktop(nullptr); }

    // After Prepare, the drive list, both movie lists and the gauge are already filled, even
    // though the window has not been shown.
    std::unique_ptr<CPspMovieManagerDlg> Open() {
        auto dialog = std::make_unique<CPspMovieManagerDlg>(nullptr, local, drives,
                                                            DRAVIK_BINARY_DIR "/share/dravik/");
        dialog->Prepare();
        return dialog;
    }

    RecordingDesktop desktop;
    StickDrives drives;
    std::string local;
};

} // namespace

// The stick holds three movies: one with a 160 × 120 thumbnail, one with a 40 × 30 thumbnail and
// one with none.
TEST_F(ManagerWindowTest, OpensCentredWithTheControlsInPlaceAndBothListsFilled) {
    VolumeInfo stick = MakeStick("W", true);
    const std::string psp = MovieFolderOf(stick);
    WriteFile(psp + "M4V00002.MP4", 10485760);
    WriteJpeg(psp + "M4V00002.THM", 160, 120, 30, 30, 200);
    WriteFile(psp + "M4V00003.MP4", 100);
    WriteJpeg(psp + "M4V00003.THM", 40, 30, 30, 200, 30);
    WriteFile(psp + "M4V00004.MP4", 100);
    drives.volumes = {stick};
    auto dialog = Open();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // An 825 × 598 window, centred: 825 / 2 rounds down to 412, and 598 / 2 is 299.
    EXPECT_EQ(dialog->geometry(),
              QRect(screen.width() / 2 - 412, screen.height() / 2 - 299, 825, 598));
    EXPECT_EQ(dialog->GetDlgItem(1012)->geometry(), QRect(785, 3, 18, 18));
    EXPECT_EQ(dialog->GetDlgItem(1011)->geometry(), QRect(765, 3, 18, 18));
    EXPECT_EQ(dialog->GetDlgItem(1122)->geometry(), QRect(20, 5, 200, 18));
    EXPECT_TRUE(desktop.boxes.empty());

    auto* drivesList = dialog->Item<CDropDownList>(CPspMovieManagerDlg::IDC_DRIVES);
    ASSERT_EQ(drivesList->GetCount(), 1);
    EXPECT_EQ(drivesList->GetLBText(0).toStdString(), psp);
    EXPECT_EQ(drivesList->GetCurSel(), 0);

    auto* list = dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_PSP_LIST);
    QTreeWidgetItem* header = list->View()->headerItem();
    EXPECT_EQ(header->text(0), "Thumbnail");
    EXPECT_EQ(header->text(1), "Movie file name");
    EXPECT_EQ(header->text(2), "File size(MB)");
    EXPECT_EQ(list->View()->columnWidth(1), 160);
    ASSERT_EQ(list->GetItemCount(), 3);
    // Rows exist at once, but pictures arrive in the background, so they are checked only after
    // loading ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Manager().LoadingThumbnails(); }));
    EXPECT_EQ(list->GetItemText(0, 1), "M4V00002.MP4");
    // 10485760 bytes is 10 MiB, shown as 10.00.
    EXPECT_EQ(list->GetItemText(0, 2), "10.00");

    // 160 x 120 fills the 80 x 60 box; 40 x 30 keeps its size, centred on black.
    const QImage full = list->GetItemPicture(0);
    ASSERT_EQ(full.size(), QSize(80, 60));
    EXPECT_TRUE(Near(full.pixel(1, 1), QColor(30, 30, 200)));
    EXPECT_TRUE(Near(full.pixel(78, 58), QColor(30, 30, 200)));
    // The 40 × 30 picture covers (20, 15) to (59, 44) inside the 80 × 60 box, so (40, 30) is green
    // and (10, 10) is the black border.
    const QImage small = list->GetItemPicture(1);
    EXPECT_TRUE(Near(small.pixel(40, 30), QColor(30, 200, 30)));
    EXPECT_TRUE(Near(small.pixel(10, 10), QColor(0, 0, 0)));
    // Without a thumbnail: the default picture, whose magenta is see-through.
    const QImage fallback = list->GetItemPicture(2);
    EXPECT_EQ(qAlpha(fallback.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(fallback.pixel(40, 30)), 255);

    // Another fill: every row still shows its own picture.
    dialog->Manager().FillMovieList(ManagerSide::Psp);
    dialog->Manager().FillMovieList(ManagerSide::Psp);
    // After two fills back to back, each row must still end up with its own picture once loading
    // ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Manager().LoadingThumbnails(); }));
    EXPECT_TRUE(Near(list->GetItemPicture(0).pixel(40, 30), QColor(30, 30, 200)));
    EXPECT_TRUE(Near(list->GetItemPicture(1).pixel(40, 30), QColor(30, 200, 30)));

    auto* localList = dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_LOCAL_LIST);
    ASSERT_EQ(localList->GetItemCount(), 1);
    EXPECT_TRUE(Near(localList->GetItemPicture(0).pixel(40, 30), QColor(200, 30, 30)));

    // A position of 256 MiB used out of 1 GiB (1024 − 768 free) gives 25 %.
    auto* gauge = dialog->Item<CCylinderGauge>(CPspMovieManagerDlg::IDC_GAUGE);
    EXPECT_EQ(gauge->Percent(), 25);
    EXPECT_EQ(gauge->CaptionText(), "Total\n1024.00MB\n\n768.00MB\nFree");
    EXPECT_EQ(gauge->toolTip(), "PSP Memory Stick Space Information.");
}

// With no removable volume, a system box asks for the cable, and the lists and the gauge stay
// empty at zero.
TEST_F(ManagerWindowTest, WithoutAPspSaysSoAndShowsAnEmptyGauge) {
    auto dialog = Open();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].first, "Information");
    EXPECT_EQ(desktop.boxes[0].second,
              "Please connect PSP to Computer with the special USB cable.");
    EXPECT_EQ(dialog->Item<CDropDownList>(CPspMovieManagerDlg::IDC_DRIVES)->GetCount(), 0);
    EXPECT_EQ(dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_PSP_LIST)->GetItemCount(), 0);
    auto* gauge = dialog->Item<CCylinderGauge>(CPspMovieManagerDlg::IDC_GAUGE);
    EXPECT_EQ(gauge->CaptionText(), "Total\n0.00MB\n\n0.00MB\nFree");
    EXPECT_EQ(gauge->Percent(), 0);
}

// Upload copies the selected local movie and its .THM to the stick, and the stick list picks it
// up. Delete asks through a skinned box, then removes both files and the row; no system box
// appears along the way.
TEST_F(ManagerWindowTest, ButtonsCopyTheSelectedRowsAndDeleteThem) {
    VolumeInfo stick = MakeStick("B", true);
    const std::string psp = MovieFolderOf(stick);
    drives.volumes = {stick};
    auto dialog = Open();
    dialog->show();
    auto* localList = dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_LOCAL_LIST);
    auto* pspList = dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_PSP_LIST);
    localList->SetItemSelected(0, true);
    QTest::mouseClick(dialog->GetDlgItem(CPspMovieManagerDlg::IDC_UPLOAD), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(psp + "M4V00001.MP4"));
    EXPECT_TRUE(std::filesystem::exists(psp + "M4V00001.THM"));
    ASSERT_EQ(pspList->GetItemCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Manager().LoadingThumbnails(); }));
    EXPECT_TRUE(Near(pspList->GetItemPicture(0).pixel(40, 30), QColor(200, 30, 30)));

    pspList->SetItemSelected(0, true);
    // The answerer must be created before the click, because mouseClick returns only after the
    // modal box has closed.
    BoxAnswerer answerer;
    QTest::mouseClick(dialog->GetDlgItem(CPspMovieManagerDlg::IDC_DELETE), Qt::LeftButton);
    EXPECT_EQ(answerer.shown, "Delete 1 movie from the PSP?");
    EXPECT_FALSE(std::filesystem::exists(psp + "M4V00001.MP4"));
    EXPECT_FALSE(std::filesystem::exists(psp + "M4V00001.THM"));
    EXPECT_EQ(pspList->GetItemCount(), 0);
    EXPECT_TRUE(desktop.boxes.empty());
}

// The thumbnail is a 4096 × 4088 JPEG with very many scans, so it is slow to decode. Once loading
// ends, its row shows the default picture while the next row still gets its green one.
TEST_F(ManagerWindowTest, OpensAtOnceBesideAPictureThatWouldTakeMinutesToDecode) {
    VolumeInfo stick = MakeStick("S", true);
    const std::string psp = MovieFolderOf(stick);
    WriteFile(psp + "M4V00002.MP4", 100);
    WriteManyScanJpeg(psp + "M4V00002.THM", 4096, 4088, 3327);
    WritePair(psp, "M4V00003", 100, 30, 200, 30);
    drives.volumes = {stick};
    const auto start = std::chrono::steady_clock::now();
    auto dialog = Open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Goal 1 s, held at twice it: decoding that thumbnail on the window thread takes ~7 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    auto* list = dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_PSP_LIST);
    ASSERT_EQ(list->GetItemCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Manager().LoadingThumbnails(); }));
    EXPECT_EQ(qAlpha(list->GetItemPicture(0).pixel(2, 2)), 0); // the default picture
    EXPECT_TRUE(Near(list->GetItemPicture(1).pixel(40, 30), QColor(30, 200, 30)));
}

// With two sticks, the first is chosen through setCurrentIndex plus an emitted activated, because
// Qt emits activated only for user choices. The upload must land on that stick, and the choice
// must remain after the upload.
TEST_F(ManagerWindowTest, ChosenStickIsUsedAndEnterKeepsTheWindowOpen) {
    VolumeInfo first = MakeStick("C1", true);
    VolumeInfo second = MakeStick("C2", true);
    drives.volumes = {first, second};
    auto dialog = Open();
    dialog->show();
    auto* box =
        dialog->Item<CDropDownList>(CPspMovieManagerDlg::IDC_DRIVES)->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_EQ(dialog->Manager().PspFolder(), MovieFolderOf(first));

    dialog->Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_LOCAL_LIST)->SetItemSelected(0, true);
    QTest::mouseClick(dialog->GetDlgItem(CPspMovieManagerDlg::IDC_UPLOAD), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(MovieFolderOf(first) + "M4V00001.MP4"));
    EXPECT_TRUE(std::filesystem::is_empty(MovieFolderOf(second)));
    EXPECT_EQ(box->currentIndex(), 0);

    // Enter would end the modal loop with IDOK; only the later request ends it.
    constexpr int kEndedByTest = 42;
    // Queued so that the keys reach the window only once DoModal's loop is running. Return and
    // Enter must not end that loop; the later EndDialog supplies 42 as the result.
    QTimer::singleShot(0, dialog.get(), [&] {
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        QTest::keyClick(dialog.get(), Qt::Key_Enter);
        QTimer::singleShot(50, dialog.get(), [&] { dialog->EndDialog(kEndedByTest); });
    });
    EXPECT_EQ(dialog->DoModal(), kEndedByTest);
}

// At a size of 69 × 289, the body is 289 − 11 = 278 pixels tall and starts at y = 10. A 25 % fill
// puts its top at 10 + 278 − 69 = 219. The filled colour is sampled 20 pixels below that top and
// the empty colour 30 above, both at x = 20.
TEST(CylinderGauge, FillsFromTheBottomAndWritesTotalAndFree) {
    CCylinderGauge gauge;
    gauge.resize(69, 289);
    gauge.SetFilledColor(QColor(0, 0, 255));
    gauge.SetEmptyColor(QColor(0xAD, 0xD8, 0xE6));
    gauge.SetRange(0, 1073741824);
    gauge.SetPos(268435456);
    EXPECT_EQ(gauge.Percent(), 25);
    EXPECT_EQ(gauge.CaptionText(), "Total\n1024.00MB\n\n768.00MB\nFree");
    gauge.SetShowCaption(false);
    const QImage picture = gauge.grab().toImage();
    const int body = 289 - 11;
    const int filledTop = 10 + body - int(body * 0.25);
    // Blue below the line, light blue above it (sampled left of the highlight's peak).
    const QRgb filled = picture.pixel(20, filledTop + 20);
    const QRgb empty = picture.pixel(20, filledTop - 30);
    EXPECT_GT(qBlue(filled), qRed(filled) + 80);
    EXPECT_LT(qRed(filled), 120);
    EXPECT_GT(qRed(empty), 120);

    // A range of 8 GiB needs values beyond 32 bits: 6 GiB used is 75 % and leaves 2048 MB free.
    // Positions past either end of the range are clamped to it.
    const int64_t eightGb = 8ll << 30;
    gauge.SetRange(0, eightGb);
    gauge.SetPos(6ll << 30);
    EXPECT_EQ(gauge.Percent(), 75);
    EXPECT_EQ(gauge.CaptionText(), "Total\n8192.00MB\n\n2048.00MB\nFree");
    gauge.SetPos(eightGb + 1);
    EXPECT_EQ(gauge.GetPos(), eightGb);
    gauge.SetPos(-1);
    EXPECT_EQ(gauge.GetPos(), 0);
}

// ManagerMayOpen is false while the queue converts, and OpenPspMovieManager then shows a skinned
// refusal box and returns false. The timer closes whatever modal box appears, reading its message
// first when the box is a CWnd.
TEST(ManagerLaunch, RefusesToOpenWhileTheQueueConverts) {
    EXPECT_TRUE(ManagerMayOpen(false));
    EXPECT_FALSE(ManagerMayOpen(true));
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (auto* wnd = dynamic_cast<CWnd*>(box))
                shown = wnd->Item<CSkinLabel>(MessageBoxLayout::Ripper().messageId)->Text();
            box->close();
        }
    });
    closer.start(20);
    EXPECT_FALSE(OpenPspMovieManager(nullptr, "/tmp/", true));
    EXPECT_EQ(shown, kManagerRefusedMessage);
}
