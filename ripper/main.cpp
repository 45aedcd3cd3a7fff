// dravik: rips DVD-Video into PSP movies. Without arguments (or with a disc) it opens
// its main window; "dravik --rip" rips from the command line and "dravik --manager [FOLDER]"
// shows the PSP movie manager on its own.
#include "disc/dvd_source.h"
#include "engine/engine.h"
#include "platform/program_folder.h"
#include "platform/version_notice.h"
#include "pspmanager/manager_launch.h"
#include "ripper/rip_command.h"
#include "ripper/ripper_app.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << "usage: dravik [DISC]  (the main window)\n"
                  << RipUsage() << "usage: dravik --manager [FOLDER]  (the PSP movie manager)\n"
                  << "usage: dravik --version\n"
                  << "Help page: " << HelpPagePath("dravik") << "\n";
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--version") {
        std::cout << VersionNotice("dravik");
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--manager")
        return RunPspMovieManagerProgram(argc, argv, arguments.size() > 1 ? arguments[1] : "");
    if (arguments.empty() || (arguments.size() == 1 && !arguments[0].starts_with("-"))) {
        RegisterDvdSource();
        return RunRipperApp(argc, argv, arguments.empty() ? "" : arguments[0]);
    }
    if (arguments[0] != "--rip") {
        std::cerr << RipUsage();
        return 2;
    }
    std::string error;
    std::optional<RipRequest> request =
        ParseRipArguments({arguments.begin() + 1, arguments.end()}, &error);
    if (!request) {
        std::cerr << "dravik: " << error << "\n" << RipUsage();
        return 2;
    }
    RegisterDvdSource();
    engine_stop_on_signals();
    return RunRip(*request, std::cout, std::cerr);
}
