#include "converter/convert_command.h"
#include "converter/media_duration.h"
#include "converter/tool_folder.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!IsConvertCommand(args)) {
        std::cerr << "usage: pellox --convert FILE... --device D [--type T] [--profile N] "
                     "--out FOLDER\n";
        return 2;
    }
    QuietMediaLibraryWarnings();
    std::string toolDir = PrepareToolFolder(ProgramFolder() + "app/");
    return RunConvertCommand(args, toolDir, {toolDir, ExecutableFolder()}, std::cout, std::cerr);
}
