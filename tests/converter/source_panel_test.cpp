// The source side of pellox's window, offscreen, with fakes for the file chooser, the desktop,
// the shutdown service and the converter (the stand-in converter behind a test profile).
#include "converter/converter_dlg.h"
#include "converter/converter_settings.h"
#include "converter/profile_chooser.h"
#include "converter/source_cells.h"
#include "converter/tool_folder.h"
#include "converter/video_view.h"
#include "platform/shutdown_service.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/quiet_desktop.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "profiles/device_table.h"
#include "skin/cell_list_ctrl.h"
#include "skin/range_slider.h"
#include "skin/skin_button.h"
#include "skin/skin_table.h"
#include "tests/runner/stand_in.h"
#include "tests/support/test_environment.h"
#include "tools/mkmedia/frame_pattern.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using D = CConverterDlg;
using Messages = std::vector<std::string>;

// Answers the open-file dialog with the files set, and notes the filter it was given.
class FilesChooser : public IFileChooser {
public:
    // Files the next open dialog returns.
    QStringList answer;
    // The filter given to the last open dialog, kept so tests can check its text.
    QString filter;
    // Folder browsing answers with an empty path.
    QString BrowseForFolder(QWidget*, const QString&, const QString&) override { return {}; }
    QStringList ChooseFilesToOpen(QWidget*, const QString&, const QString& f, bool) override {
        filter = f;
        return answer;
    }
};

// Stands in for powering off: works sets the result, and calls counts every attempt.
class FakeShutdown : public IShutdownService {
public:
    bool works = true;
    int calls = 0;
    bool PowerOff() override {
        ++calls;
        return works;
    }
};

std::string Clip(const char* name) {
    return testsupport::mediaFile(name);
}

// CPU time used by the whole process, all threads together, in seconds. Compared with wall time,
// it gives the share of one core.
double ProcessCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

class SourcePanelTest : public testing::Test {
protected:
    // Installs the fakes as the program's desktop and file chooser and seeds a tool folder from
    // the shipped profiles. The registry's default destination points at outDir, so outputs land
    // in the test's home.
    void SetUp() override {
        SetResourceProgram("pellox");
        LoadSkin();
        SetDesktop(&desktop);
        SetFileChooser(&files);
        toolDir = PrepareToolFolder(DRAVIK_BINARY_DIR "/share/pellox/app/");
        outDir = testsupport::homeFile("out") + "/";
        fs::create_directories(outDir);
        registry.SetDefaultValue(kDestinationKey, outDir);
        // Deletes the record of earlier runs, so QuitsSent counts only this test's converters.
        fs::remove(Record());
        // The PSP's converter is the stand-in: a thumbnail, then a movie with status lines.
        UsePspConverter("--status 4 --interval 30");
    }
    // The fakes are fixture members, so the global pointers are cleared before the fixture is
    // destroyed.
    void TearDown() override {
        SetDesktop(nullptr);
        SetFileChooser(nullptr);
    }

    void UsePspConverter(const std::string& options) {
        const std::string record = "\"" + StandIn() + "\" --record \"" + Record() + "\" ";
        std::ofstream(toolDir + "PSP_Profile.ini")
            << "[Info]\nDescription=test\nDefaultProfile=1\n[P1]\nTitle=T\n"
            << "C1=" << record << "--create \"$OUTPUT_DIR$OUTPUT_FILE.THM\"\n"
            << "C2=" << record << options << " --create \"$OUTPUT_DIR$OUTPUT_FILE.MP4\"\n";
    }
    std::string Record() const { return toolDir + "runs.txt"; }
    // The "q"s the stand-in converters read (runs at the same time note them in any order).
    int QuitsSent() const {
        // Counts every recorded q across all runs. Tests compare the total with the number of
        // items that had to stop.
        int count = 0;
        for (const auto& run : RecordedRuns(Record()))
            count += static_cast<int>(std::count(run.begin(), run.end(), "q"));
        return count;
    }

    // Opens the dialog with the fixture's registry and chooser, then swaps in the tool folders,
    // the shutdown fake and the message and question sinks. Messages are stored as "caption:
    // text".
    std::unique_ptr<CConverterDlg> Open() {
        auto dialog = std::make_unique<CConverterDlg>(nullptr, registry, chooser, outDir, "1.2.3");
        dialog->Prepare();
        CSourcePanel& panel = dialog->Sources();
        panel.SetToolFolders(toolDir, {toolDir});
        panel.SetMessageSink([this](const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        });
        panel.SetShutdownService(&shutdown);
        // Each Yes/No question is recorded and answered with the current value of answer, which
        // tests change between clicks.
        panel.SetQuestionSink([this](const std::string& text, const std::string& caption) {
            questions.push_back(caption + ": " + text);
            return answer;
        });
        return dialog;
    }

    void Click(CConverterDlg& dialog, int id) {
        QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
    }
    // Sets the chooser's reply first, then clicks Add File, so the panel opens the fake dialog and
    // adds the files it returns.
    void AddByChooser(CConverterDlg& dialog, const std::vector<std::string>& paths) {
        files.answer.clear();
        for (const std::string& path : paths)
            files.answer << QString::fromStdString(path);
        Click(dialog, D::IDC_ADD_FILE);
    }
    static CCellListCtrl* List(CConverterDlg& dialog) {
        return dialog.Item<CCellListCtrl>(D::IDC_SOURCE_LIST);
    }
    // The text the list would draw in that cell.
    static std::string Cell(CConverterDlg& dialog, int row, int column) {
        return List(dialog)->RequestCell(row, column).text;
    }
    // Sends a drag-enter before the drop, as a real drag does, and delivers both at the same point
    // of the window.
    static void Drop(CConverterDlg& dialog, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 400), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&dialog, &enter);
        QDropEvent drop(QPointF(100, 400), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&dialog, &drop);
    }
    static CVideoView* View(CConverterDlg& dialog) {
        return dialog.Item<CVideoView>(kVideoControlId);
    }
    static const QImage& Picture(CConverterDlg& dialog) { return View(dialog)->Picture(); }

    QuietDesktop desktop;
    FilesChooser files;
    FakeShutdown shutdown;
    std::string toolDir;
    std::string outDir;
    CRegistry registry{testsupport::homeFile("registry")};
    CIniReader reader;
    // Built when the fixture is constructed, before SetUp has set toolDir, so it prepares its own
    // folder from the shipped profiles.
    ProfileChooser chooser{reader, PrepareToolFolder(DRAVIK_BINARY_DIR "/share/pellox/app/")};
    Messages messages;
    std::vector<std::string> questions;
    bool answer = true; // to the Yes/No questions
};

TEST_F(SourcePanelTest, AddShowsTheSixColumnsAndTheStillAndRemoveAndRemoveAllEmptyTheList) {
    auto dialog = Open();
    CCellListCtrl* list = List(*dialog);
    // Before any file is added there are six columns and no picture in the view.
    ASSERT_EQ(list->GetColumnCount(), 6);
    EXPECT_EQ(list->GetColumn(1).title, "Source");
    EXPECT_EQ(list->GetColumn(5).width, 250);
    EXPECT_TRUE(Picture(*dialog).isNull());

    // Three clips added at once: the last one is selected, and its still is shown.
    AddByChooser(*dialog, {Clip("mpeg4-aac.mp4"), Clip("h264-aac.mov"), Clip("dvd-ntsc.mpg")});
    EXPECT_TRUE(files.filter.startsWith("Support Video Files ("));
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetSelectedRow(), 2);
    EXPECT_EQ(Cell(*dialog, 0, 1), "mpeg4-aac.mp4");
    EXPECT_EQ(Cell(*dialog, 2, kBeginColumn), "00:00:00");
    EXPECT_EQ(Cell(*dialog, 2, kEndColumn), "00:00:10");
    // The file number is drawn from the clock, so only the name's length is fixed.
    EXPECT_EQ(Cell(*dialog, 1, kOutputColumn).size(), std::string("M4V12345.MP4").size());
    EXPECT_TRUE(list->RequestCell(0, kTickColumn).IsChecked());
    auto* slider = dialog->Item<CRangeSlider>(D::IDC_RANGE);
    // The slider spans the selected clip, which the End column shows as 10 s long.
    EXPECT_NEAR(slider->GetMax(), 10, 0.2);
    EXPECT_TRUE(dialog->GetDlgItem(D::IDC_LOGO)->isHidden());
    EXPECT_FALSE(Picture(*dialog).isNull()) << "the still of the new file";
    EXPECT_TRUE(messages.empty());

    // Clicking the middle row selects it before Remove is pressed.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
    Click(*dialog, D::IDC_REMOVE);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(dialog->Sources().List().Selected(), 1) << "the row that moved up";
    EXPECT_EQ(Cell(*dialog, 1, 1), "dvd-ntsc.mpg");

    // Remove All also resets the video view, so the picture is gone.
    Click(*dialog, D::IDC_REMOVE_ALL);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelectedRow(), -1);
    EXPECT_TRUE(Picture(*dialog).isNull()) << "the control is reset";
    Click(*dialog, D::IDC_REMOVE); // nothing left to remove
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(SourcePanelTest, KeysMoveTheSelectionAndTheStillFollowsWithin300Ms) {
    auto dialog = Open();
    // Six copies of one clip, added directly without the chooser.
    std::vector<std::string> paths(6, Clip("dvd-ntsc.mpg"));
    dialog->Sources().AddFiles(paths);
    CCellListCtrl* list = List(*dialog);
    // Each key starts from the previous step's row. PageDown and PageUp move three rows and stop
    // at the ends, as in SourceList.
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Home, 0},     {Qt::Key_PageDown, 3}, {Qt::Key_Down, 4},
                 {Qt::Key_PageDown, 5}, {Qt::Key_PageUp, 2},   {Qt::Key_Up, 1},
                 {Qt::Key_End, 5}};
    double slowest = 0;
    for (const auto& step : steps) {
        // The view is cleared first, so a picture after the key press must have been drawn within
        // the timed span.
        View(*dialog)->Clear();
        auto start = std::chrono::steady_clock::now();
        QTest::keyClick(list, step.key);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        slowest = std::max(slowest, ms);
        EXPECT_EQ(list->GetSelectedRow(), step.row) << step.key;
        EXPECT_EQ(dialog->Sources().List().Selected(), step.row);
        EXPECT_FALSE(Picture(*dialog).isNull());
    }
    std::printf("still preview after selecting a row: %.1f ms (limit 300 ms)\n", slowest);
    EXPECT_LT(slowest, 300);
}

TEST_F(SourcePanelTest, TheTickBoxFlipsWithoutMovingTheSelectionAndAClickSelects) {
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4"), Clip("h264-aac.mov")});
    CCellListCtrl* list = List(*dialog);
    ASSERT_EQ(list->GetSelectedRow(), 1);
    // The tick-box cell of row 0, while row 1 is selected.
    const QPoint tick = list->GetCellRect(0, kTickColumn).center();
    QTest::mouseClick(list, Qt::LeftButton, {}, tick);
    EXPECT_FALSE(dialog->Sources().Session().items[0].checked);
    EXPECT_FALSE(list->RequestCell(0, kTickColumn).IsChecked());
    // Ticking does not move the selection.
    EXPECT_EQ(list->GetSelectedRow(), 1);
    EXPECT_EQ(dialog->Sources().List().Selected(), 1);
    QTest::mouseClick(list, Qt::LeftButton, {}, tick);
    EXPECT_TRUE(dialog->Sources().Session().items[0].checked);

    QTest::mouseClick(list, Qt::LeftButton, {}, list->GetCellRect(0, 1).center());
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_EQ(dialog->Sources().List().Selected(), 0);
    // A right click on row 1's tick box selects that row but leaves its tick alone.
    QTest::mouseClick(list, Qt::RightButton, {}, list->GetCellRect(1, kTickColumn).center());
    EXPECT_EQ(dialog->Sources().List().Selected(), 1) << "a right click selects";
    EXPECT_EQ(list->GetSelectedRow(), 1);
    EXPECT_TRUE(dialog->Sources().Session().items[1].checked) << "and ticks nothing";
}

TEST_F(SourcePanelTest, DraggingTheRightThumbUpdatesEndTimeDuringTheDrag) {
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("dvd-ntsc.mpg"), Clip("mpeg4-aac.mp4")});
    // Home selects dvd-ntsc.mpg, which is about 10 s long.
    QTest::keyClick(List(*dialog), Qt::Key_Home);
    auto* slider = dialog->Item<CRangeSlider>(D::IDC_RANGE);
    const QPoint thumb = slider->RightThumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    // Dragging the right thumb half the track to the left puts the end near 5 s, so the checks
    // allow anything between 3 and 7.
    QTest::mouseMove(slider, thumb - QPoint(slider->TrackWidth() / 2, 0));
    ASSERT_TRUE(slider->IsTracking());
    const SourceItem& item = dialog->Sources().Session().items[0];
    EXPECT_LT(item.endSeconds, 7) << "during the drag";
    EXPECT_GT(item.endSeconds, 3);
    // The end stays below 10 s, so its time reads 00:00:0 followed by one digit.
    EXPECT_EQ(Cell(*dialog, 0, kEndColumn), "00:00:0" + std::to_string(int(item.endSeconds)));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb - QPoint(slider->TrackWidth() / 2, 0));
    const double end = item.endSeconds;
    EXPECT_FALSE(Picture(*dialog).isNull());

    // Moves the program makes when the selection changes leave the items as they are.
    QTest::keyClick(List(*dialog), Qt::Key_Down);
    QTest::keyClick(List(*dialog), Qt::Key_Up);
    EXPECT_EQ(item.endSeconds, end);
    EXPECT_EQ(item.beginSeconds, 0);
    double left = -1, right = -1;
    slider->GetSelection(left, right);
    EXPECT_DOUBLE_EQ(right, end);
}

// The frame index mkmedia draws on the shown picture, read from its green channel.
int ShownIndex(const QImage& picture) {
    // Converts the picture to 8-bit grey and gives the reader its rows with their stride, which
    // can exceed the width because QImage pads each row to four bytes.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    framepattern::Reader reader;
    return reader.read(grey.constBits(), static_cast<int>(grey.bytesPerLine()), grey.width(),
                       grey.height());
}

// The preview wired to the window: the still of a new file, Preview played on by the window's
// timer with its sound, Stop preview holding the picture. How the pictures are paced and when
// the device is let go are SourcePreview's and the clip player's tests, by a clock of theirs.
TEST_F(SourcePanelTest, ANewFileShowsItsPictureAtOneSecondPreviewPlaysAndStopPreviewHolds) {
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4")}); // 25 pictures a second, 2 s
    // One second into a clip of 25 pictures a second is picture 25.
    EXPECT_EQ(ShownIndex(Picture(*dialog)), 25);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a still plays no sound";
    Click(*dialog, D::IDC_PREVIEW);
    EXPECT_TRUE(dialog->Sources().Preview().Playing());
    // Preview starts at the range's beginning, picture 0, and the window's timer moves it on from
    // there.
    EXPECT_EQ(ShownIndex(Picture(*dialog)), 0) << "from the range's beginning";
    QTRY_VERIFY_WITH_TIMEOUT(ShownIndex(Picture(*dialog)) > 0, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(SDL_WasInit(SDL_INIT_AUDIO) != 0, 2000);
    Click(*dialog, D::IDC_STOP_PREVIEW);
    EXPECT_FALSE(dialog->Sources().Preview().Playing());
    // Nothing plays, so no sound device stays open with its thread playing silence; nor does
    // one after a clip has played to its end.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // After Stop preview, the picture must not change over 200 ms.
    const int held = ShownIndex(Picture(*dialog));
    QTest::qWait(200);
    EXPECT_EQ(ShownIndex(Picture(*dialog)), held);
    // Played again, the 2 s clip reaches its end, and the sound device must close within 6 s.
    Click(*dialog, D::IDC_PREVIEW);
    QTRY_VERIFY_WITH_TIMEOUT(SDL_WasInit(SDL_INIT_AUDIO) != 0, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(SDL_WasInit(SDL_INIT_AUDIO) == 0, 6000);
}

TEST_F(SourcePanelTest, AFileTheMediaLibraryCannotOpenIsNotAddedAndTheUserIsToldWhy) {
    auto dialog = Open();
    // A file with a movie's extension but plain text inside.
    const std::string text = testsupport::homeFile("notes.avi");
    std::ofstream(text) << "not a video";
    AddByChooser(*dialog, {Clip("mpeg4-aac.mp4"), text});
    EXPECT_EQ(List(*dialog)->GetItemCount(), 1);
    ASSERT_EQ(messages.size(), 1u);
    // The message is a warning that names the file and gives the media library's reason.
    EXPECT_TRUE(messages[0].starts_with("Warning: \"notes.avi\" was not added: ")) << messages[0];
}

TEST_F(SourcePanelTest, AFifoOrDeviceNamedLikeAMovieIsRefusedAtOnce) {
    auto dialog = Open();
    const std::string fifo = testsupport::homeFile("FIFO.mp4");
    // A FIFO with a movie's name, plus /dev/zero, a character device. Both must be refused by
    // their type, and the time check below shows neither is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    dialog->Sources().AddFiles({fifo, "/dev/zero"});
    // The goal is 1 s; the suite fails at twice it (a FIFO that is opened blocks for good).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(List(*dialog)->GetItemCount(), 0);
    // Both refusals come in one message, one line each, and each names its file by the base name.
    EXPECT_EQ(messages, Messages{"Warning: \"FIFO.mp4\" was not added: cannot read " + fifo +
                                 ": it is not a regular file\n\"zero\" was not added: cannot "
                                 "read /dev/zero: it is not a regular file"});
}

TEST_F(SourcePanelTest, DroppedLocalFilesAreAddedAsIfChosen) {
    auto dialog = Open();
    Drop(*dialog, {QUrl::fromLocalFile(QString::fromStdString(Clip("mpeg4-aac.mp4"))),
                   QUrl::fromLocalFile(QString::fromStdString(Clip("flv1-mp3.flv")))});
    ASSERT_EQ(List(*dialog)->GetItemCount(), 2);
    EXPECT_EQ(Cell(*dialog, 1, 1), "flv1-mp3.flv");
    EXPECT_EQ(dialog->Sources().List().Selected(), 1);
    // A URL that is not a local file is ignored.
    Drop(*dialog, {QUrl("https://example.invalid/clip.avi")});
    EXPECT_EQ(List(*dialog)->GetItemCount(), 2);
}

TEST_F(SourcePanelTest, TheSameFileTwiceWritesTwoOutputsAndTheOutputColumnSaysSo) {
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4"), Clip("mpeg4-aac.mp4")});
    // For the Pocket PC, the second output name carries the _2 suffix.
    ASSERT_TRUE(dialog->Choices().SelectDevice(kDevicePocketPc));
    EXPECT_EQ(Cell(*dialog, 0, kOutputColumn), "mpeg4-aac.avi");
    EXPECT_EQ(Cell(*dialog, 1, kOutputColumn), "mpeg4-aac_2.avi");
    ASSERT_TRUE(dialog->Choices().SelectDevice(kDevicePsp));
    // PSP names carry the file number, which differs between the two items.
    EXPECT_NE(Cell(*dialog, 0, kOutputColumn), Cell(*dialog, 1, kOutputColumn));
}

TEST_F(SourcePanelTest, WhileConvertingEveryInputIsIgnoredButTheCellsUpdate) {
    UsePspConverter("--status 3 --interval 30 --wait-q");
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4"), Clip("h264-aac.mov")});
    CCellListCtrl* list = List(*dialog);
    auto* slider = dialog->Item<CRangeSlider>(D::IDC_RANGE);
    const std::vector<SourceItem> before = dialog->Sources().Session().items;
    bool checked = false;
    std::string progress;
    QString caption;
    // The click on Start below returns only when the queue has ended, so this timer fires inside
    // it, 400 ms after the start. Every input here must be ignored, including a second Start, and
    // the closing Stop ends the queue.
    QTimer::singleShot(400, [&] {
        checked = true;
        EXPECT_TRUE(dialog->Sources().Converting());
        EXPECT_TRUE(dialog->GetDlgItem(D::IDC_START)->isHidden());
        EXPECT_FALSE(dialog->GetDlgItem(D::IDC_STOP)->isHidden());
        AddByChooser(*dialog, {Clip("flv1-mp3.flv")});
        Drop(*dialog, {QUrl::fromLocalFile(QString::fromStdString(Clip("flv1-mp3.flv")))});
        Click(*dialog, D::IDC_REMOVE);
        Click(*dialog, D::IDC_REMOVE_ALL);
        QTest::keyClick(list, Qt::Key_Home);
        QTest::mouseClick(list, Qt::LeftButton, {}, list->GetCellRect(0, kTickColumn).center());
        QTest::mouseClick(list, Qt::LeftButton, {}, list->GetCellRect(0, 1).center());
        const QPoint thumb = slider->RightThumbRect().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(slider, thumb - QPoint(100, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb - QPoint(100, 0));
        Click(*dialog, D::IDC_PREVIEW);
        Click(*dialog, D::IDC_START);
        // Nothing was added, removed, ticked, selected or moved: there are still two items, row 1
        // is selected, item 0 is ticked and item 1's end is unchanged.
        const auto& items = dialog->Sources().Session().items;
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetSelectedRow(), 1);
        EXPECT_EQ(dialog->Sources().List().Selected(), 1);
        EXPECT_TRUE(items[0].checked);
        EXPECT_EQ(items[1].endSeconds, before[1].endSeconds);
        EXPECT_FALSE(dialog->Sources().Preview().Playing());
        progress = Cell(*dialog, 0, kProgressColumn);
        caption = dialog->windowTitle();
        Click(*dialog, D::IDC_STOP);
    });
    Click(*dialog, D::IDC_START);
    // checked shows that the timer ran before Start returned.
    EXPECT_TRUE(checked);
    EXPECT_EQ(caption, "Ostrova - converting 2 of 2"); // both convert at once
    EXPECT_EQ(dialog->windowTitle(), "Ostrova");
    EXPECT_TRUE(progress.starts_with("00:00:03")) << progress;
    // Stop cancels both items, and the caption drops its progress part.
    EXPECT_EQ(Cell(*dialog, 0, kProgressColumn), "Canceled");
    EXPECT_EQ(Cell(*dialog, 1, kProgressColumn), "Canceled");
    EXPECT_FALSE(dialog->Sources().Converting());
    EXPECT_FALSE(dialog->GetDlgItem(D::IDC_START)->isHidden());
    EXPECT_EQ(QuitsSent(), 2) << "each item's converter was told to stop";
}

TEST_F(SourcePanelTest, ShutdownAfterTheQueueOrTheRefusalMessage) {
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4")});
    // The shutdown box is ticked before Start, whose click returns once the queue has ended.
    dialog->Item<CSkinButton>(D::IDC_SHUTDOWN)->SetCheck(true);
    Click(*dialog, D::IDC_START);
    EXPECT_EQ(shutdown.calls, 1);
    EXPECT_TRUE(messages.empty());

    // When powering off fails, the user gets a warning instead.
    shutdown.works = false;
    Click(*dialog, D::IDC_START);
    EXPECT_EQ(shutdown.calls, 2);
    EXPECT_EQ(messages, Messages{"Warning: Your computer cannot shutdown"});

    // With the box unticked, Start ends with the finished message and no power-off attempt.
    dialog->Item<CSkinButton>(D::IDC_SHUTDOWN)->SetCheck(false);
    Click(*dialog, D::IDC_START);
    EXPECT_EQ(shutdown.calls, 2);
    EXPECT_EQ(messages.back(), "Information:   Converting Finished  ");
}

// Closing while converting asks first; No keeps converting, Yes stops and closes once the queue
// has unwound.
TEST_F(SourcePanelTest, ClosingWhileConvertingAsksThenStopsAndClosesOnceTheQueueHasUnwound) {
    UsePspConverter("--status 2 --interval 30 --wait-q");
    // Runs once with the Close button and once with the window manager's close.
    for (bool byWindowManager : {false, true}) {
        // Each round starts with an empty record, so QuitsSent counts only that round's two
        // converters.
        fs::remove(Record());
        questions.clear();
        auto dialog = Open();
        dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4"), Clip("h264-aac.mov")});
        bool stillOpen = false;
        bool convertingAfterNo = false;
        // The outer zero-delay timer clicks Start once DoModal's loop is running. The inner timer
        // fires 300 ms later, while that conversion is still going.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(300, [&] {
                // Answering No must keep the conversion going, which is read right after the
                // click.
                answer = false;
                Click(*dialog, D::IDC_CLOSE);
                convertingAfterNo = dialog->Sources().Converting();
                answer = true;
                if (byWindowManager)
                    dialog->close();
                else
                    Click(*dialog, D::IDC_CLOSE);
                // Read right after the Yes: the window must still be open while the queue unwinds.
                stillOpen = dialog->isVisible();
            });
            Click(*dialog, D::IDC_START);
        });
        // DoModal returns only once the window has closed, with IDCANCEL.
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_TRUE(convertingAfterNo) << "No keeps converting";
        EXPECT_EQ(questions, std::vector<std::string>(
                                 2, "Information: Converting now, are you sure to cancel?"));
        EXPECT_TRUE(stillOpen) << "open until the queue has unwound";
        EXPECT_FALSE(dialog->Sources().Converting());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(QuitsSent(), 2) << "each item's converter was told to stop";
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// The Progress column cuts a long reason off: its tooltip shows it whole, and the row's menu
// copies it.
TEST_F(SourcePanelTest, AFailedRowShowsItsWholeReasonInATooltipAndCopiesIt) {
    const std::string reason(120, 'r');
    UsePspConverter("--say \"A>" + reason + "\" --exit 1");
    auto dialog = Open();
    dialog->Sources().AddFiles({Clip("mpeg4-aac.mp4")});
    Click(*dialog, D::IDC_START);
    CCellListCtrl* list = List(*dialog);
    ASSERT_TRUE(Cell(*dialog, 0, kProgressColumn).starts_with("Failed: "));
    const QPoint at = list->GetCellRect(0, kProgressColumn).center();
    // A tooltip help event at the cell's centre, as hovering would send.
    QHelpEvent help(QEvent::ToolTip, at, list->mapToGlobal(at));
    QApplication::sendEvent(list, &help);
    EXPECT_TRUE(QToolTip::text().endsWith(QString::fromStdString(reason)))
        << QToolTip::text().toStdString();

    // A right click on the failed row opens its context menu, which must hold exactly one action.
    QTest::mouseClick(list, Qt::RightButton, {}, at);
    auto* menu = list->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Copy reason");
    menu->actions()[0]->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QString::fromStdString(reason)));
}

TEST_F(SourcePanelTest, Adding200FilesTakesUnderFiveSeconds) {
    auto dialog = Open();
    std::vector<std::string> paths(200, Clip("mpeg4-aac.mp4"));
    auto start = std::chrono::steady_clock::now();
    dialog->Sources().AddFiles(paths);
    // PumpMessages runs the work the adds have queued, so that work falls inside the timed span.
    PumpMessages();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("adding 200 files: %.2f s (limit 5 s)\n", seconds);
    EXPECT_EQ(List(*dialog)->GetItemCount(), 200);
    EXPECT_EQ(Cell(*dialog, 199, 1), "mpeg4-aac.mp4");
    EXPECT_LT(seconds, 5.0);
}

// While a converter works, pellox with its window open only waits: its own share of one core
// stays under 1 %, with a status line every 25 ms as a fast converter prints them. Four
// seconds of them, so that starting the converter's runs weighs little against the waiting;
// the test runs alone (its ctest entry is serial), as another test beside it slows every line.
TEST_F(SourcePanelTest, PelloxStaysIdleWhileAConverterRunsWithTheWindowOpen) {
    UsePspConverter("--status 160 --interval 25");
    auto dialog = Open();
    dialog->show();
    dialog->Sources().AddFiles({Clip("dvd-ntsc.mpg")});
    PumpMessages();
    auto wallStart = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    Click(*dialog, D::IDC_START);
    double cpu = ProcessCpuSeconds() - cpuStart;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The share is in percent of one core: 0.04 s of CPU over 4 s of wall time gives 1 %.
    double share = 100 * cpu / wall;
    std::printf("pellox CPU while converting, window open: %.3f %% of a core over %.1f s "
                "(goal 1 %%)\n",
                share, wall);
    // The item must have finished, so the measured span covered a whole conversion.
    EXPECT_EQ(dialog->Sources().Session().items[0].finished, 1);
    // The goal is 1 %; the suite fails at twice it, so a busy machine does not fail it while a
    // pump that spins still does.
    EXPECT_LT(share, 2.0);
}

} // namespace
