// Compares the movie manager's copy of a 200 MB movie with a plain "cp" of the same file to
// the same disk, and measures the longest time the manager's window goes without a repaint
// while the copy runs.
//
//   pspmanager_copy_bench [--min-ratio R] [--max-gap-ms N]
//   exits 1 when the copy is slower than R times cp or the window waits longer than N ms

#include "platform/program_folder.h"
#include "platform/safe_file_ops.h"
#include "platform/ui/desktop.h"
#include "platform/ui/resources.h"
#include "pspmanager/movie_list_ctrl.h"
#include "pspmanager/psp_detection.h"
#include "pspmanager/psp_movie_manager_dlg.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qint64 kMovieBytes = 200ll << 20;

class QuietDesktop : public IDesktop {
public:
    int OpenWithDefaultProgram(const QString&) override { return kOpenSucceeded; }
    void SystemMessageBox(QWidget*, const QString&, const QString&, SystemMessageIcon) override {}
    void Beep() override {}
};

class Stick : public IPspDrives {
public:
    explicit Stick(std::string root) : m_root(std::move(root)) {}
    std::vector<VolumeInfo> RemovableVolumes() override { return {{m_root, "/dev/sdz1", ""}}; }
    std::optional<VolumeSpace> SpaceOf(const std::string& folder) override {
        return SpaceOfVolume(folder);
    }

private:
    std::string m_root;
};

// Records the longest wait between two paints of a window.
class PaintWatch : public QObject {
public:
    qint64 longestGapMs = 0;
    int paints = 0;
    void Start() {
        m_clock.start();
        m_last = 0;
        longestGapMs = 0;
        paints = 0;
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_clock.isValid()) {
            const qint64 now = m_clock.elapsed();
            longestGapMs = std::max(longestGapMs, now - m_last);
            m_last = now;
            ++paints;
        }
        return false;
    }
    void Stop() {
        longestGapMs = std::max(longestGapMs, m_clock.elapsed() - m_last);
        m_clock.invalidate();
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

void WriteMovie(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray block(1 << 20, 0);
    for (qint64 i = 0; i < kMovieBytes / block.size(); ++i) {
        block[0] = char(i);
        file.write(block);
    }
}

double TimeCp(const std::string& from, const std::string& to) {
    QElapsedTimer clock;
    clock.start();
    const char* args[] = {"cp", from.c_str(), to.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return clock.nsecsElapsed() / 1e6;
}

double TimeSync() {
    QElapsedTimer clock;
    clock.start();
    ::sync();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    double minRatio = 0.9;
    double maxGapMs = 100;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--min-ratio") == 0)
            minRatio = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--max-gap-ms") == 0)
            maxGapMs = std::atof(argv[i + 1]);
    }
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();
    QuietDesktop desktop;
    SetDesktop(&desktop);

    // The scratch folder sits in the build tree: the same disk as the build, not a RAM disk.
    QTemporaryDir scratch(QDir::currentPath() + "/copy-bench-XXXXXX");
    const std::string base = scratch.path().toStdString() + "/";
    const std::string local = base + "computer/";
    const std::string stick = base + "stick";
    QDir().mkpath(QString::fromStdString(local));
    QDir().mkpath(QString::fromStdString(stick + "/" + kPspMovieFolder));
    WriteMovie(QString::fromStdString(local + "M4V10001.MP4"));
    ::sync();

    // Plain cp, then ours, each followed by writing everything out, as ours syncs its file.
    const double cpMs = TimeCp(local + "M4V10001.MP4", base + "cp-copy.MP4");
    const double cpSyncMs = cpMs + TimeSync();

    Stick drives(stick);
    CPspMovieManagerDlg dialog(nullptr, local, drives, ProgramDataFolder("dravik"));
    dialog.Prepare();
    dialog.show();
    QApplication::processEvents();
    PaintWatch watch;
    dialog.installEventFilter(&watch);
    QTimer ticker; // something on the window changes every 20 ms, as a progress display would
    QObject::connect(&ticker, &QTimer::timeout, &dialog, [&] { dialog.update(); });
    ticker.start(20);
    dialog.Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_LOCAL_LIST)->SetItemSelected(0, true);
    QElapsedTimer clock;
    clock.start();
    watch.Start();
    dialog.Manager().UploadToPsp({0});
    watch.Stop();
    const double oursMs = clock.nsecsElapsed() / 1e6;
    ticker.stop();
    const bool copied =
        QFile::exists(QString::fromStdString(stick + "/" + kPspMovieFolder + "M4V10001.MP4"));

    const double ratioPlain = cpMs / oursMs;
    const double ratioSynced = cpSyncMs / oursMs;
    std::printf("copy of a 200 MB movie: speed %.2f x plain cp (cp %.0f ms, manager %.0f ms "
                "with its sync and the list refresh); %.2f x cp followed by sync (%.0f ms); "
                "required at least %.2f x\n",
                ratioPlain, cpMs, oursMs, ratioSynced, cpSyncMs, minRatio);
    std::printf("window repaints while copying: %d, longest gap %lld ms; limit %.0f ms\n",
                watch.paints, static_cast<long long>(watch.longestGapMs), maxGapMs);
    return copied && ratioSynced >= minRatio && watch.longestGapMs <= maxGapMs ? 0 : 1;
}
