// Writes a picture of the PSP movie manager with a fake PSP holding a few movies, and a
// computer-side folder beside it, so that anyone can look at the window.
//
//   manager-picture OUTPUT.png

#include "platform/program_folder.h"
#include "platform/ui/quiet_desktop.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "pspmanager/movie_list_ctrl.h"
#include "pspmanager/psp_detection.h"
#include "pspmanager/psp_movie_manager_dlg.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>

namespace {

// A stick of 1 GB with the movies' bytes used, and a little more for the PSP's own files.
class FakeStick : public IPspDrives {
public:
    // Whatever path is asked about, the stick reports the same single volume and the same space.
    explicit FakeStick(VolumeInfo volume) : m_volume(std::move(volume)) {}
    std::vector<VolumeInfo> RemovableVolumes() override { return {m_volume}; }
    std::optional<VolumeSpace> SpaceOf(const std::string&) override {
        // The first value is 1 << 30 bytes (1 GiB); the second is that less 268 MiB. The three
        // movies put on the PSP below take 84 + 126 + 57 = 267 MiB, which leaves 1 MiB for the
        // PSP's own files.
        return VolumeSpace{1ull << 30, (1ull << 30) - (268ull << 20)};
    }

private:
    VolumeInfo m_volume;
};

// A 160 x 120 thumbnail: a small landscape in the given colours.
void WriteThumbnail(const QString& path, QColor sky, QColor land, int sun) {
    // The sky fades from a lighter tone at the top to `sky` at the bottom. The sun sits at (sun,
    // 35) with radius 14, two overlapping hills stand in front, and the picture is saved as JPEG
    // at quality 90.
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 120);
    gradient.setColorAt(0, sky.lighter(150));
    gradient.setColorAt(1, sky);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QPoint(sun, 35), 14, 14);
    painter.setBrush(land);
    painter.drawEllipse(QRect(-40, 70, 150, 90));
    painter.setBrush(land.darker(130));
    painter.drawEllipse(QRect(60, 80, 160, 80));
    painter.end();
    image.save(path, "JPG", 90);
}

// resize gives the file its length without writing real content, so the list shows the movie's
// size at no cost. If the file cannot be opened, it is left out silently.
void WriteMovie(const QString& path, qint64 bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manager-picture OUTPUT.png\n");
        return 2;
    }
    // An existing QT_QPA_PLATFORM is kept, and otherwise the offscreen platform is used, so no
    // display is needed. This has to be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();
    QuietDesktop desktop;
    SetDesktop(&desktop);

    // The scratch folder and everything written into it are removed when `scratch` goes out of
    // scope at the end of main, after the picture has been saved.
    QTemporaryDir scratch;
    const QString local = scratch.path() + "/Movies/";
    const QString stick = scratch.path() + "/media/PSP";
    const QString psp = stick + "/" + kPspMovieFolder;
    QDir().mkpath(local);
    QDir().mkpath(psp);
    const struct {
        const char* name;
        QColor sky, land;
        int sun;
        qint64 megabytes;
    } movies[] = {
        {"M4V10001", QColor(70, 120, 200), QColor(60, 140, 70), 120, 84},
        {"M4V10002", QColor(210, 110, 60), QColor(120, 90, 60), 40, 126},
        {"M4V10003", QColor(40, 50, 110), QColor(40, 80, 60), 100, 57},
        {"M4V10004", QColor(120, 170, 210), QColor(200, 180, 110), 70, 212},
    };
    // Movies 0 to 2 go onto the PSP and movie 3 into the local folder. The sizes are in MiB, so 84
    // << 20 is 88080384 bytes.
    for (int i = 0; i < 4; ++i) {
        const QString folder = i < 3 ? psp : local;
        WriteThumbnail(folder + movies[i].name + ".THM", movies[i].sky, movies[i].land,
                       movies[i].sun);
        WriteMovie(folder + movies[i].name + ".MP4", movies[i].megabytes << 20);
    }
    // M4V10005 has no thumbnail. M4V10001 is copied locally with the same thumbnail and size, so
    // that movie appears on both sides.
    WriteMovie(local + "M4V10005.MP4", 33 << 20);
    WriteThumbnail(local + "M4V10001.THM", movies[0].sky, movies[0].land, movies[0].sun);
    WriteMovie(local + "M4V10001.MP4", 84 << 20);

    FakeStick drives(VolumeInfo{stick.toStdString(), "/dev/sdb1", ""});
    CPspMovieManagerDlg dialog(nullptr, local.toStdString(), drives, ProgramDataFolder("dravik"));
    dialog.Prepare();
    dialog.Item<CMovieListCtrl>(CPspMovieManagerDlg::IDC_PSP_LIST)->SetItemSelected(1, true);
    dialog.show();
    // The thumbnails are decoded on a thread of their own: the picture waits for all of them.
    QElapsedTimer waited;
    waited.start();
    // Events are pumped every 10 ms until no thumbnails are loading. The wait gives up after 10 s,
    // so a loader that never finishes still yields a picture.
    do {
        PumpMessages();
        QThread::msleep(10);
    } while (dialog.Manager().LoadingThumbnails() && waited.elapsed() < 10000);
    // One last pump paints whatever the final pass of the loop delivered.
    PumpMessages();
    // A failed save exits with 1, while wrong usage exits with 2.
    if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "manager-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
