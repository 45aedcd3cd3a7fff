/*
 * Builds the Qt application, then sets the desktop identity, resource name, translations and skin
 * before any window exists. It then runs the ripper's main window modally, handing it the start
 * disc and a termination-signal handler.
 */
#include "ripper/ripper_app.h"

#include "platform/ui/resources.h"
#include "platform/ui/translations.h"
#include "platform/ui/window_system.h"
#include "ripper/ripper_dlg.h"
#include "ripper/termination_signals.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <filesystem>

int RunRipperApp(int argc, char** argv, const std::string& discFolder) {
    QApplication app(argc, argv);
    IdentifyToDesktop("org.dravik.Dravik");
    SetResourceProgram("dravik");
    InstallTranslations("dravik");
    LoadSkin();
    CRipperDlg window;
    std::error_code ignored;
    // On failure `absolute` reports through `ignored` and yields an empty path, so the window gets
    // an empty start disc.
    if (!discFolder.empty())
        window.SetStartDisc(std::filesystem::absolute(discFolder, ignored).string());
    CWnd::SetMainWnd(&window);
    // Declared after the window, so it is destroyed first and no signal can reach a window that is
    // gone.
    CTerminationSignals termination([&window](int) { window.OnTerminationSignal(); });
    window.DoModal();
    CWnd::SetMainWnd(nullptr);
    return 0;
}
