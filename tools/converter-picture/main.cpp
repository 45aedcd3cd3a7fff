// Writes a picture of pellox's main window, see-through outside its shape, so that anyone can
// look at the window: as it opens (idle, on the PSP's profiles), on the iPod with its custom
// settings, or with three sources in its list, the first converting at 40 % (its figures
// written into the item as the runner writes them).
//
//   converter-picture OUTPUT.png [idle | ipod | sources CLIP1 CLIP2 CLIP3]

#include "converter/converter_dlg.h"
#include "converter/device_bar.h"
#include "converter/profile_chooser.h"
#include "platform/program_folder.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "profiles/device_table.h"
#include "skin/fade_in_picture.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

namespace {

QImage ShapedPicture(QWidget& window) {
    const QImage grabbed = window.grab().toImage();
    QImage shown(grabbed.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    if (!window.mask().isEmpty())
        painter.setClipRegion(window.mask());
    painter.drawImage(0, 0, grabbed);
    return shown;
}

// The first item as the runner leaves it 40 % into its range.
void ConvertFirstAtFortyPercent(CSourcePanel& sources) {
    ConversionSession& session = sources.Session();
    SourceItem& item = session.items.front();
    item.status = kStatusConverting;
    item.currentSeconds = (item.endSeconds - item.beginSeconds) * 0.4;
    item.sizeKB = 1536;
    item.framesPerSecond = 87.5;
    session.converting = true;
    session.currentItem = 0;
    sources.SetConverting(true);
    sources.RedrawItem(0);
}

bool AddThreeSources(CSourcePanel& sources, char** clips) {
    sources.SetMessageSink([](const std::string& text, const std::string&) {
        std::fprintf(stderr, "converter-picture: %s\n", text.c_str());
    });
    sources.AddFiles({clips[0], clips[1], clips[2]});
    if (sources.List().Count() != 3)
        return false;
    ConvertFirstAtFortyPercent(sources);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string state = argc >= 3 ? argv[2] : "idle";
    const bool known =
        (argc <= 3 && (state == "idle" || state == "ipod")) || (argc == 6 && state == "sources");
    if (argc < 2 || !known) {
        std::fprintf(
            stderr,
            "usage: converter-picture OUTPUT.png [idle | ipod | sources CLIP1 CLIP2 CLIP3]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetResourceProgram("pellox");
    LoadSkin();

    // A registry of its own: the picture shows the defaults, not this user's settings.
    QTemporaryDir settings;
    CIniReader reader;
    ProfileChooser chooser(reader, ProgramDataFolder("pellox") + "app/");
    CConverterDlg dialog(nullptr, CRegistry(settings.path().toStdString()), chooser,
                         "/home/user/Videos/pellox/", "0.1.0");
    dialog.Prepare();
    if (state == "ipod")
        dialog.SendMessage(WM_DEVICE_BAR_CHANGE, kDeviceIpod);
    if (state == "sources" && !AddThreeSources(dialog.Sources(), argv + 3))
        return 1;
    dialog.show();
    auto* logo = dialog.Item<CFadeInPicture>(CConverterDlg::IDC_LOGO);
    while (!logo->IsDone())
        logo->SendMessage(WM_TIMER, CFadeInPicture::kFadeTimer);
    PumpMessages();
    QApplication::processEvents();
    dialog.Sources().FlushRedraws();
    PumpMessages();
    if (!ShapedPicture(dialog).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "converter-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
