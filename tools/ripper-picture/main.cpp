// Writes pictures of dravik's main window, cut to the window's shape, so that anyone can look
// at the window: idle once its start-up picture has faded in, or in the states of a rip of a
// real disc.
//
//   ripper-picture OUTPUT.png             the idle window
//   ripper-picture --states FOLDER DISC   FOLDER/idle.png, about.png, disc.png (DISC opened, a
//                                         title open, the audio choice editor open), preview.png
//                                         (the selected row's preview playing), progress.png
//                                         (the progress window mid-rip) and finished.png

#include "disc/dvd_source.h"
#include "platform/shutdown_service.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/quiet_desktop.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "ripper/about_dlg.h"
#include "ripper/progress_wnd.h"
#include "ripper/ripper_dlg.h"
#include "skin/cstm_combo_box.h"
#include "skin/fade_in_picture.h"
#include "skin/message_box.h"
#include "skin/skin_progress_bar.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>

namespace {

class NoShutdown : public IShutdownService {
public:
    bool PowerOff() override { return false; }
};

class FixedFolder : public IFileChooser {
public:
    QString folder;
    QString BrowseForFolder(QWidget*, const QString&, const QString&) override { return folder; }
    QStringList ChooseFilesToOpen(QWidget*, const QString&, const QString&, bool) override {
        return {};
    }
};

// Lets the window's timers run until the idle picture is fully shown (or 10 s have passed).
void WaitForFade(const CFadeInPicture& picture) {
    QElapsedTimer clock;
    clock.start();
    while (!picture.IsDone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
    PumpMessages();
}

// The window's picture with the desktop behind its shape shown as a neutral grey, and the
// windows standing over it (progress window, message box, drop-down list) drawn where they
// stand.
QImage ShapedPicture(CRipperDlg& window, const std::vector<QWidget*>& above = {}) {
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(QColor(96, 96, 96));
    QPainter painter(&picture);
    if (!window.mask().isEmpty())
        painter.setClipRegion(window.mask());
    painter.drawPixmap(0, 0, window.grab());
    for (QWidget* over : above) {
        if (!over || !over->isVisible())
            continue;
        painter.setClipRegion(over->mask().isEmpty()
                                  ? QRegion(over->geometry())
                                  : over->mask().translated(over->pos() - window.pos()));
        painter.drawPixmap(over->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)),
                           over->grab());
    }
    return picture;
}

bool Save(const QImage& picture, const QString& path) {
    if (picture.save(path))
        return true;
    std::fprintf(stderr, "ripper-picture: cannot write %s\n", qPrintable(path));
    return false;
}

void ClickCell(CTitleCheckList* list, int row, int column) {
    const QPointF at = list->GetCellRect(row, column).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &release);
}

// Opens the disc, opens its first title and the audio choice editor of its second chapter.
bool PictureOfTheOpenedDisc(CRipperDlg& window, const QString& disc, const QString& path) {
    window.OpenDiscPath(disc.toStdString());
    auto* list = window.Item<CTitleCheckList>(CRipperDlg::IDC_TITLES);
    if (list->GetItemCount() == 0) {
        std::fprintf(stderr, "ripper-picture: no title listed in %s\n", qPrintable(disc));
        return false;
    }
    list->Expand(list->GetNodeOfRow(0));
    ClickCell(list, 2, 2);
    PumpMessages();
    CCstmComboBox* editor = list->ChoiceEditor();
    const bool saved = Save(ShapedPicture(window, {editor ? editor->PopupList() : nullptr}), path);
    if (editor)
        editor->Dismiss();
    return saved;
}

// Plays the selected row's preview for three seconds and takes its picture while it plays.
bool PictureOfThePreview(CRipperDlg& window, const QString& path) {
    window.GetDlgItem(CRipperDlg::IDC_PLAY)->NotifyParent(BN_CLICKED);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (window.Preview().IsStopped()) {
        std::fprintf(stderr, "ripper-picture: the preview does not play\n");
        return false;
    }
    return Save(ShapedPicture(window), path);
}

// Rips the longest title with the real engine; pictures of the progress window once the bar
// has passed 40 %, and of the finish message.
bool PicturesOfARip(CRipperDlg& window, const QString& progressPath, const QString& finishPath) {
    bool progressSaved = false, finishSaved = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CProgressWnd* progress = window.ProgressWindow();
        if (!progressSaved && progress && progress->isVisible() && progress->Bar()->GetPos() >= 40)
            progressSaved = Save(ShapedPicture(window, {progress}), progressPath);
        if (auto* box = dynamic_cast<CMessageBoxDlg*>(QApplication::activeModalWidget())) {
            PumpMessages();
            finishSaved = Save(ShapedPicture(window, {box}), finishPath);
            box->EndDialog(IDOK);
        }
    });
    watch.start(30);
    window.GetDlgItem(CRipperDlg::IDC_START)->NotifyParent(BN_CLICKED);
    watch.stop();
    return progressSaved && finishSaved;
}

// The About window over the main window, opened from the caption band's menu.
bool PictureOfAbout(CRipperDlg& window, const QString& path) {
    bool saved = false;
    QTimer::singleShot(0, [&] {
        if (auto* about = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            PumpMessages();
            saved = Save(ShapedPicture(window, {about}), path);
            about->EndDialog(IDOK);
        }
    });
    window.RunCaptionCommand(CRipperDlg::CaptionCommand::About);
    return saved;
}

int WriteStates(CRipperDlg& window, const QString& folder, const QString& disc) {
    std::filesystem::create_directories(folder.toStdString());
    if (!Save(ShapedPicture(window), folder + "/idle.png") ||
        !PictureOfAbout(window, folder + "/about.png"))
        return 1;
    if (!PictureOfTheOpenedDisc(window, disc, folder + "/disc.png"))
        return 1;
    if (!PictureOfThePreview(window, folder + "/preview.png"))
        return 1;
    if (!PicturesOfARip(window, folder + "/progress.png", folder + "/finished.png")) {
        std::fprintf(stderr, "ripper-picture: the rip did not show its progress and finish\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool states = argc == 4 && std::string(argv[1]) == "--states";
    if (argc != 2 && !states) {
        std::fprintf(stderr, "usage: ripper-picture OUTPUT.png\n"
                             "       ripper-picture --states FOLDER DISC\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();
    RegisterDvdSource();
    QuietDesktop desktop;
    SetDesktop(&desktop);

    // The window shows the settings' defaults and writes into a scratch folder, leaving the
    // user's own settings and movies alone.
    QTemporaryDir scratch;
    FixedFolder chooser;
    chooser.folder = scratch.filePath("movies");
    SetFileChooser(&chooser);
    NoShutdown shutdown;
    CRipperDlg window(RipperParts{nullptr, nullptr, &shutdown, nullptr});
    CWnd::SetMainWnd(&window);
    window.Prepare(scratch.filePath("Option.ini").toStdString());
    window.GetDlgItem(CRipperDlg::IDC_FOLDER_BUTTON)->NotifyParent(BN_CLICKED);
    window.show();
    WaitForFade(*window.Item<CFadeInPicture>(CRipperDlg::IDC_IDLE_PICTURE));

    int status = 0;
    if (states) {
        std::error_code ignored;
        status = WriteStates(
            window, QString::fromLocal8Bit(argv[2]),
            QString::fromStdString(std::filesystem::absolute(argv[3], ignored).string()));
    } else if (!Save(ShapedPicture(window), QString::fromLocal8Bit(argv[1]))) {
        status = 1;
    }
    CWnd::SetMainWnd(nullptr);
    SetFileChooser(nullptr);
    return status;
}
