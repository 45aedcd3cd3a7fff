// The ripper's core ripping the longest title inside this process (RunRip, what "dravik
// --rip" runs) against "dravik --rip" ripping it as a program of its own: prints the ratio of
// their processor times. The program also pays for its start-up (loading its libraries), so
// the ratio stays below 1; a rip measured inside a test process, such as one through the
// main window, compares like with like against RunRip measured in that same process.
//
//   rip_cpu_bench DRAVIK DISC    (goal: a ratio of 1.03)
#include "bench/bench_goals.h"
#include "bench/ripper/cpu_time.h"
#include "disc/dvd_source.h"
#include "platform/user_folders.h"
#include "ripper/rip_command.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rip_cpu_bench DRAVIK DISC\n");
        return 2;
    }
    std::string dravik = argv[1];
    std::string disc = argv[2];
    std::string work = UserCacheFolder() + "/rip_cpu_bench";

    RegisterDvdSource();
    int round = 0;
    auto insideThisProcess = [&] {
        RipRequest request;
        request.disc = disc;
        request.out = work + "/inside-" + std::to_string(++round);
        fs::remove_all(request.out);
        std::ostringstream quiet;
        int status = 0;
        double seconds = CpuSecondsOf([&] { status = RunRip(request, quiet, quiet); });
        return status == 0 ? seconds : -1;
    };
    auto asAProgram = [&] {
        std::string out = work + "/program-" + std::to_string(round);
        fs::remove_all(out);
        return ChildCpuSeconds({dravik, "--rip", disc, "--out", out});
    };
    CpuComparison comparison = CompareCpuTime(insideThisProcess, asAProgram, 3);
    bench::Goals goals;
    ReportCpuRatio(goals, "rip-in-process-vs-command-cpu", comparison, 1.03);
    return goals.ExitStatus();
}
