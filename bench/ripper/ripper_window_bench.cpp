// dravik's main window, offscreen: how long after the process started the window stands idle,
// how long the generated disc takes to open, and the processor time of ripping its longest
// title through the window against the same rip from "dravik --rip", with their ratio.
//
//   ripper_window_bench DISC    (goals: idle within 1000 ms, the disc open within 500 ms, a
//   ratio of 1.03)
#include "bench/bench_goals.h"
#include "bench/ripper/cpu_time.h"
#include "disc/dvd_source.h"
#include "platform/shutdown_service.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "platform/user_folders.h"
#include "ripper/rip_command.h"
#include "ripper/ripper_dlg.h"
#include "skin/fade_in_picture.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from its start time in /proc.
double MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startSeconds) * 1000;
}

class QuietPrompts : public IRipperPrompts {
public:
    void Show(const std::string& text, const std::string&, MessageKind) override { last = text; }
    bool AskYesNo(const std::string&, const std::string&, MessageKind) override { return false; }
    std::string last;
};

class NoShutdown : public IShutdownService {
public:
    bool PowerOff() override { return false; }
};

// The window's own cost is what is compared: both rips run on one core, so that they take
// one thread each and the engine's threads add no noise to the processor times.
void KeepToOneCore() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ripper_window_bench DISC\n");
        return 2;
    }
    const std::string disc = std::filesystem::absolute(argv[1]).string() + "/";
    KeepToOneCore();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // What "dravik" does before its window takes input.
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();
    RegisterDvdSource();
    QuietPrompts prompts;
    NoShutdown shutdown;
    CRipperDlg window(RipperParts{nullptr, nullptr, &shutdown, &prompts});
    window.Prepare(OptionFilePath());
    window.show();
    PumpMessages();
    const double openMs = MillisecondsSinceProcessStart();
    // The processor time says what the start cost itself on a machine busy with other work.
    std::printf("window idle %.0f ms after the process started, %.0f ms of processor time\n",
                openMs, 1000.0 * std::clock() / CLOCKS_PER_SEC);
    bench::Goals goals;
    goals.AtMost("dravik-window-open", openMs, 1000, "ms");

    QElapsedTimer opening;
    opening.start();
    window.OpenDiscPath(disc);
    const double discOpenMs = static_cast<double>(opening.elapsed());
    std::printf("opening the disc: %d rows\n", window.TitleList().RowCount());
    goals.AtMost("dravik-disc-open", discOpenMs, 500, "ms");

    // The idle picture fades in first, as it has long before a person starts a rip.
    auto* fade = window.Item<CFadeInPicture>(CRipperDlg::IDC_IDLE_PICTURE);
    while (!fade->IsDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // Both rip the longest title, which opening ticks, with the same settings; the runs
    // alternate and each side keeps its fastest.
    const std::string out = UserDataFolder() + "/bench/";
    RipRequest request;
    request.disc = disc;
    request.out = out + "command/";
    std::ostringstream quiet;
    const auto throughTheWindow = [&] {
        prompts.last.clear();
        const double seconds = CpuSecondsOf(
            [&] { window.GetDlgItem(CRipperDlg::IDC_START)->NotifyParent(BN_CLICKED); });
        return prompts.last.find("Conversion Finished") == std::string::npos ? -1 : seconds;
    };
    const auto fromTheCommand = [&] {
        int status = 1;
        const double seconds = CpuSecondsOf([&] { status = RunRip(request, quiet, quiet); });
        return status == 0 ? seconds : -1;
    };
    const CpuComparison comparison = CompareCpuTime(throughTheWindow, fromTheCommand, 5);
    std::printf("processor time of the rip: window %.2f s, dravik --rip %.2f s\n", comparison.first,
                comparison.second);
    ReportCpuRatio(goals, "rip-window-vs-command-cpu", comparison, 1.03);
    return goals.ExitStatus();
}
