/*
 * Opens the movie manager dialog modally, either over a main window or as the only window of a
 * program of its own. It refuses while the queue converts.
 */
#include "pspmanager/manager_launch.h"

#include "platform/program_folder.h"
#include "platform/ui/resources.h"
#include "platform/ui/translations.h"
#include "platform/ui/window_system.h"
#include "pspmanager/psp_movie_manager_dlg.h"
#include "skin/message_box.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

bool ManagerMayOpen(bool converting) {
    return !converting;
}

bool OpenPspMovieManager(QWidget* owner, const std::string& localFolder, bool converting) {
    if (!ManagerMayOpen(converting)) {
        ShowMessageBox(QCoreApplication::translate("OpenPspMovieManager", kManagerRefusedMessage),
                       {}, MB_ICONINFORMATION);
        return false;
    }
    SystemPspDrives drives;
    // drives is declared before the dialog that receives it, so it lives until DoModal has
    // returned.
    CPspMovieManagerDlg dialog(owner, localFolder, drives, ProgramDataFolder("dravik"));
    dialog.DoModal();
    return true;
}

int RunPspMovieManagerProgram(int argc, char** argv, const std::string& localFolder) {
    QApplication app(argc, argv);
    // These set up the program's identity and its resource, translation and skin lookups before
    // the dialog is created.
    IdentifyToDesktop("org.dravik.Dravik");
    SetResourceProgram("dravik");
    InstallTranslations("dravik");
    LoadSkin();
    // Without a folder argument the manager opens on the working directory; the exit status is 0
    // whatever the dialog does.
    const std::string folder =
        localFolder.empty() ? QDir::currentPath().toStdString() : localFolder;
    OpenPspMovieManager(nullptr, folder, false);
    return 0;
}
