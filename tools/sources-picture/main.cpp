// Writes a picture of pellox's main window with three sources in its list, the first one
// converting at 40 % (its figures written into the item as the runner writes them), so that
// anyone can look at the source list, the preview and the Stop button.
//
//   sources-picture OUTPUT.png CLIP1 CLIP2 CLIP3

#include "converter/converter_dlg.h"
#include "converter/profile_chooser.h"
#include "platform/program_folder.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: sources-picture OUTPUT.png CLIP1 CLIP2 CLIP3\n");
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
    CSourcePanel& sources = dialog.Sources();
    sources.SetMessageSink([](const std::string& text, const std::string&) {
        std::fprintf(stderr, "sources-picture: %s\n", text.c_str());
    });
    sources.AddFiles({argv[2], argv[3], argv[4]});
    if (sources.List().Count() != 3)
        return 1;
    ConvertFirstAtFortyPercent(sources);
    dialog.show();
    PumpMessages();
    QApplication::processEvents();
    sources.FlushRedraws();
    PumpMessages();
    if (!ShapedPicture(dialog).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "sources-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
