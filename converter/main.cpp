/*
 * Starts pellox either as the window or as a command-line converter. main decides by the
 * arguments. No arguments, or only arguments that do not start with "-", open the window with
 * those files. "--help", "-h" and "--version" print text and exit with 0. A convert command runs
 * without a window, and anything else prints the usage and exits with 2.
 */
#include "converter/convert_command.h"
#include "converter/converter_dlg.h"
#include "converter/media_duration.h"
#include "converter/profile_chooser.h"
#include "converter/skin_loader.h"
#include "converter/splash_wnd.h"
#include "converter/tool_folder.h"
#include "platform/program_folder.h"
#include "platform/ui/resources.h"
#include "platform/ui/translations.h"
#include "platform/ui/window_system.h"
#include "platform/version_notice.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

// `pellox FILE...` opens the window with the files added, as if chosen one after the other.
int RunWindow(int argc, char** argv, const std::vector<std::string>& files) {
    // The QApplication must exist before the skin, splash and dialog create any widget.
    QApplication app(argc, argv);
    IdentifyToDesktop("org.dravik.Pellox");
    SetResourceProgram("pellox");
    InstallTranslations("pellox");
    const CRegistry registry = CRegistry::CurrentUser();
    LoadConverterSkin(registry);
    // The splash is shown before the tool folder is prepared and the dialog is built.
    CSplashWnd splash;
    splash.ShowNow();
    QuietMediaLibraryWarnings();
    const std::string toolDir = PrepareToolFolder(ProgramFolder() + "app/");
    CIniReader reader;
    ProfileChooser chooser(reader, toolDir);
    CConverterDlg dialog(nullptr, registry, chooser, DefaultOutputFolder(), PELLOX_VERSION);
    dialog.SetSplash(&splash);
    dialog.Sources().SetToolFolders(toolDir, {toolDir, ExecutableFolder()});
    std::vector<std::string> paths;
    for (const std::string& file : files)
        paths.push_back(std::filesystem::absolute(file).lexically_normal().string());
    if (!paths.empty())
        QTimer::singleShot(0, &dialog, [&dialog, paths] { dialog.Sources().AddFiles(paths); });
    dialog.DoModal();
    return 0;
}

bool AreFiles(const std::vector<std::string>& args) {
    // For example, "pellox a.mp4 b.avi" opens the window, while "pellox a.mp4 -x" does not.
    return std::none_of(args.begin(), args.end(),
                        [](const std::string& arg) { return arg.starts_with("-"); });
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || AreFiles(args))
        return RunWindow(argc, argv, args);
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << ConvertUsage() << "usage: pellox --version\n"
                  << "Help page: " << HelpPagePath("pellox") << "\n";
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << VersionNotice("pellox");
        return 0;
    }
    // Exit code 2 marks arguments that are not understood, after the usage is written to the error
    // stream.
    if (!IsConvertCommand(args)) {
        std::cerr << ConvertUsage();
        return 2;
    }
    QuietMediaLibraryWarnings();
    std::string toolDir = PrepareToolFolder(ProgramFolder() + "app/");
    return RunConvertCommand(args, toolDir, {toolDir, ExecutableFolder()}, std::cout, std::cerr);
}
