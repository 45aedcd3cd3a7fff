// Compares the movie manager's copy of a 200 MB movie with "cp" of the same file to the same
// disk (plain, and with its copy written out to the disk as the manager's is), and measures the
// longest time the manager's window goes without a repaint while the copy runs.
//
//   pspmanager_copy_bench    (goals: at least 0.9 times as fast as cp with fsync; the window
//   repainted at least every 100 ms)

#include "bench/bench_goals.h"
#include "platform/program_folder.h"
#include "platform/safe_file_ops.h"
#include "platform/ui/quiet_desktop.h"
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
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qint64 kMovieBytes = 200ll << 20;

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

// Writes a file's data out to the disk, as the manager's copy does before it names the file.
double TimeFsync(const std::string& path) {
    QElapsedTimer clock;
    clock.start();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return clock.nsecsElapsed() / 1e6;
}

double TimeSafeCopy(const std::string& from, const std::string& to) {
    QElapsedTimer clock;
    clock.start();
    FileOpResult result = CopyFileSafely(from, to);
    return result.ok ? clock.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char** argv) {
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

    // Plain cp, cp with its copy written out to the disk, and the manager's copy, which
    // writes its copy out before naming it: the best of three rounds each, taken in turn, so
    // that other work on the machine weighs on both alike.
    const std::string movie = local + "M4V10001.MP4";
    double cpMs = 1e9, cpSyncedMs = 1e9, safeMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        const std::string cpCopy = base + "cp-copy-" + std::to_string(round) + ".MP4";
        const double plain = TimeCp(movie, cpCopy);
        cpMs = std::min(cpMs, plain);
        cpSyncedMs = std::min(cpSyncedMs, plain + TimeFsync(cpCopy));
        ::sync();
        const double safe =
            TimeSafeCopy(movie, base + "safe-copy-" + std::to_string(round) + ".MP4");
        safeMs = std::min(safeMs, safe < 0 ? 1e9 : safe);
        ::sync();
        ::unlink(cpCopy.c_str());
        ::unlink((base + "safe-copy-" + std::to_string(round) + ".MP4").c_str());
    }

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

    std::printf("copy of a 200 MB movie: %.2f x cp followed by fsync of its copy (cp+fsync "
                "%.0f ms, manager's copy %.0f ms)\n",
                cpSyncedMs / safeMs, cpSyncedMs, safeMs);
    std::printf("  against plain cp, whose copy may still sit in memory: %.2f x (cp %.0f ms)\n",
                cpMs / safeMs, cpMs);
    std::printf("  the whole upload from the window, with the list and gauge refresh: %.0f ms\n",
                oursMs);
    std::printf("window repaints while copying: %d, longest gap %lld ms\n", watch.paints,
                static_cast<long long>(watch.longestGapMs));
    bench::Goals goals;
    if (!copied)
        goals.Failed("the movie did not reach the stick");
    goals.AtLeast("manager-copy-vs-cp", cpSyncedMs / safeMs, 0.9, "x");
    goals.AtMost("manager-copy-repaint-gap", static_cast<double>(watch.longestGapMs), 100, "ms");
    return goals.ExitStatus();
}
