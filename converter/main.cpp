#include "converter/convert_command.h"
#include "converter/media_duration.h"
#include "converter/tool_folder.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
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
