// Writes a picture of dravik's main window as it stands idle once its start-up picture has
// faded in, cut to the window's shape, so that anyone can look at the window.
//
//   ripper-picture OUTPUT.png

#include "platform/ui/desktop.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "ripper/ripper_dlg.h"
#include "skin/fade_in_picture.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The picture tool opens nothing and makes no sound.
class QuietDesktop : public IDesktop {
public:
    int OpenWithDefaultProgram(const QString&) override { return kOpenSucceeded; }
    void SystemMessageBox(QWidget*, const QString&, const QString&, SystemMessageIcon) override {}
    void Beep() override {}
};

// Lets the window's timers run until the idle picture is fully shown (or 10 s have passed).
void WaitForFade(const CFadeInPicture& picture) {
    QElapsedTimer clock;
    clock.start();
    while (!picture.IsDone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
    PumpMessages();
}

// The window's picture with the desktop behind its shape shown as a neutral grey.
QImage ShapedPicture(CRipperDlg& window) {
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(QColor(96, 96, 96));
    QPainter painter(&picture);
    if (!window.mask().isEmpty())
        painter.setClipRegion(window.mask());
    painter.drawPixmap(0, 0, window.grab());
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ripper-picture OUTPUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();
    QuietDesktop desktop;
    SetDesktop(&desktop);

    // The window shows the settings' defaults and leaves the user's own settings alone.
    QTemporaryDir scratch;
    CRipperDlg window;
    window.Prepare(scratch.filePath("Option.ini").toStdString());
    window.show();
    WaitForFade(*window.Item<CFadeInPicture>(CRipperDlg::IDC_IDLE_PICTURE));
    if (!ShapedPicture(window).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "ripper-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
