#include "converter/convert_command.h"
#include "converter/converter_dlg.h"
#include "converter/media_duration.h"
#include "converter/profile_chooser.h"
#include "converter/skin_loader.h"
#include "converter/splash_wnd.h"
#include "converter/tool_folder.h"
#include "platform/program_folder.h"
#include "platform/ui/resources.h"

#include <QApplication>
#include <iostream>

namespace {

int RunWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    SetResourceProgram("pellox");
    const CRegistry registry = CRegistry::CurrentUser();
    LoadConverterSkin(registry);
    CSplashWnd splash;
    splash.ShowNow();
    CIniReader reader;
    ProfileChooser chooser(reader, PrepareToolFolder(ProgramFolder() + "app/"));
    CConverterDlg dialog(nullptr, registry, chooser, DefaultOutputFolder(), PELLOX_VERSION);
    dialog.SetSplash(&splash);
    dialog.DoModal();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return RunWindow(argc, argv);
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << ConvertUsage() << "Help page: " << HelpPagePath("pellox") << "\n";
        return 0;
    }
    if (!IsConvertCommand(args)) {
        std::cerr << ConvertUsage();
        return 2;
    }
    QuietMediaLibraryWarnings();
    std::string toolDir = PrepareToolFolder(ProgramFolder() + "app/");
    return RunConvertCommand(args, toolDir, {toolDir, ExecutableFolder()}, std::cout, std::cerr);
}
