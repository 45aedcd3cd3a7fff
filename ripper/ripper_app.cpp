#include "ripper/ripper_app.h"

#include "platform/ui/resources.h"
#include "ripper/ripper_dlg.h"
#include "skin/skin_table.h"

#include <QApplication>

int RunRipperApp(int argc, char** argv, const std::string& /*discFolder*/) {
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();
    CRipperDlg window;
    CWnd::SetMainWnd(&window);
    window.DoModal();
    CWnd::SetMainWnd(nullptr);
    return 0;
}
