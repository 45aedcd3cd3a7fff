// dravik's main window over the real disc library, DVD source and engine: the generated disc
// is opened and two of its rows are ripped through the window, offscreen; the movies are read
// back.
#include "disc/dvd_source.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "platform/user_folders.h"
#include "ripper/progress_wnd.h"
#include "ripper/ripper_dlg.h"
#include "ripper/termination_signals.h"
#include "skin/skin_progress_bar.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"
#include "tests/disc/disc_fixture.h"
#include "tests/ripper/fake_ripper_parts.h"
#include "tests/ripper/ripper_window_fakes.h"
#include "tests/support/media_probe.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace testsupport;

namespace {

TEST(RipperWindowRip, TwoRowsOfTheGeneratedDiscBecomeMoviesWithThumbnails) {
    SetResourceProgram("dravik");
    LoadSkin();
    RegisterDvdSource();
    QTemporaryDir scratch;
    const std::string out = scratch.filePath("out").toStdString() + "/";
    FolderChooser chooser;
    SetFileChooser(&chooser);
    RecordingUi shutdown;
    RecordingPrompts prompts;
    CRipperDlg window(RipperParts{nullptr, nullptr, &shutdown, &prompts});
    window.Prepare(scratch.filePath("Option.ini").toStdString());
    window.show();
    chooser.answer = QString::fromStdString(out);
    window.GetDlgItem(CRipperDlg::IDC_FOLDER_BUTTON)->NotifyParent(BN_CLICKED);

    QElapsedTimer opening;
    opening.start();
    chooser.answer = QString::fromStdString(PatternDisc());
    window.GetDlgItem(CRipperDlg::IDC_OPEN)->NotifyParent(BN_CLICKED);
    const qint64 openMs = opening.elapsed();
    std::printf("opening the generated disc: %lld ms (limit 500 ms)\n",
                static_cast<long long>(openMs));
    EXPECT_LT(openMs, 500);
    ASSERT_EQ(window.TitleList().RowCount(), 18);

    // Chapter 2 of title 1 (10 s) and title 1 of set 2 (4 s), ticked in the list.
    for (int r = 0; r < window.TitleList().RowCount(); ++r)
        window.Item<CTitleCheckList>(CRipperDlg::IDC_TITLES)
            ->SetCheck(window.TitleList().NodeOf(r), r == 2 || r == 13);

    // The window handles its events while the engine works: a timer that should fire every
    // 10 ms shows how long the events waited. The engine's pump keeps that under 100 ms on a
    // quiet machine; a loaded one may hold them longer once per engine run (two movies, two
    // thumbnails), where the queue checks the disc and the engine opens its input.
    QElapsedTimer sinceTick;
    qint64 longestWait = 0;
    int longWaits = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 wait = sinceTick.restart();
        longestWait = std::max(longestWait, wait);
        longWaits += wait >= 100 ? 1 : 0;
    });
    ticker.start(10);
    sinceTick.start();
    window.GetDlgItem(CRipperDlg::IDC_START)->NotifyParent(BN_CLICKED);
    ticker.stop();
    std::printf("waits of the window's events during the rip: %d of 100 ms or more, the longest "
                "%lld ms\n",
                longWaits, static_cast<long long>(longestWait));
    EXPECT_LE(longWaits, 4);
    EXPECT_LT(longestWait, 1000);
    SetFileChooser(nullptr);

    EXPECT_EQ(prompts.shown,
              std::vector<std::string>{"Successful:      Conversion Finished !      "});
    const struct {
        const char* number;
        double seconds;
    } movies[] = {{"10003", 10}, {"10014", 4}};
    for (const auto& movie : movies) {
        SCOPED_TRACE(movie.number);
        const MediaInfo info = probeMedia(out + "M4V" + movie.number + ".MP4");
        ASSERT_TRUE(info.ok) << info.error;
        const StreamInfo* video = info.stream(StreamKind::Video);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->width, 320);
        EXPECT_EQ(video->height, 240);
        EXPECT_NEAR(video->duration, movie.seconds, 0.2);
        EXPECT_TRUE(info.stream(StreamKind::Audio));
        const JpegSize thumbnail = readJpegSize(out + "M4V" + movie.number + ".THM");
        ASSERT_TRUE(thumbnail.ok) << thumbnail.error;
        EXPECT_EQ(thumbnail.width, 160);
        EXPECT_EQ(thumbnail.height, 120);
    }
    EXPECT_EQ(readFrameIndices(out + "M4V10003.MP4", 1), std::vector<int>{301});
}

// SIGTERM (the session ends) while the window rips: the row is cancelled as Cancel does and
// the window closes once its movie is finished, with its thumbnail, or removed.
TEST(RipperWindowRip, ATerminationSignalFinishesOrRemovesTheMovieAndEndsTheWindow) {
    namespace fs = std::filesystem;
    SetResourceProgram("dravik");
    LoadSkin();
    RegisterDvdSource();
    QTemporaryDir scratch;
    const std::string out = scratch.filePath("out").toStdString() + "/";
    RecordingUi shutdown;
    RecordingPrompts prompts;
    CRipperDlg window(RipperParts{nullptr, nullptr, &shutdown, &prompts});
    window.Prepare(scratch.filePath("Option.ini").toStdString());
    window.OpenDiscPath(PatternDisc());
    ASSERT_EQ(window.TitleList().RowCount(), 18);
    for (int r = 0; r < window.TitleList().RowCount(); ++r)
        window.Item<CTitleCheckList>(CRipperDlg::IDC_TITLES)
            ->SetCheck(window.TitleList().NodeOf(r), r == 0); // title 1, 32 s
    FolderChooser chooser;
    SetFileChooser(&chooser);
    chooser.answer = QString::fromStdString(out);
    window.GetDlgItem(CRipperDlg::IDC_FOLDER_BUTTON)->NotifyParent(BN_CLICKED);
    SetFileChooser(nullptr);

    CTerminationSignals termination([&window](int) { window.OnTerminationSignal(); });
    ASSERT_TRUE(termination.Installed());
    // The signal comes once the progress window shows a tenth of the row done: a rip of the
    // whole title on a quiet machine takes well under a second, and the signal must still
    // find it running.
    QTimer watch;
    bool sent = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CProgressWnd* progress = window.ProgressWindow();
        if (!sent && progress && progress->isVisible() && progress->Bar()->GetPos() >= 10) {
            sent = true;
            ::kill(::getpid(), SIGTERM);
        }
    });
    watch.start(5);
    QTimer::singleShot(0,
                       [&] { window.GetDlgItem(CRipperDlg::IDC_START)->NotifyParent(BN_CLICKED); });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    watch.stop();
    EXPECT_TRUE(sent);
    EXPECT_FALSE(window.QueueRunning());
    EXPECT_TRUE(prompts.asked.empty()) << "a signal asks nothing";

    int movies = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with(".")) << "draft left: " << name;
        if (entry.path().extension() != ".MP4")
            continue;
        ++movies;
        const MediaInfo info = probeMedia(entry.path().string());
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_TRUE(info.stream(StreamKind::Video) && info.stream(StreamKind::Audio));
        EXPECT_LT(info.stream(StreamKind::Video)->duration, 30) << "cut short by the signal";
        EXPECT_TRUE(readJpegSize(fs::path(entry.path()).replace_extension(".THM").string()).ok);
    }
    EXPECT_LE(movies, 1);
}

} // namespace
