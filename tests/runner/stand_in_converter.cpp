// A stand-in for the converter in the runner's tests. Options, in any order:
//   --record FILE   append this run's arguments to FILE (one per line, then "--end")
//   --create FILE   create FILE
//   --status N      print N status lines on standard error, "\r"-separated
//   --interval MS   pause before each status line (default 20)
//   --sleep MS      pause before ending
//   --wait-q        after the status lines, wait for input
//   --say TEXT      print TEXT as a line on standard error first
//   --exit CODE     exit status
// A "q" on standard input ends the run at once; it is noted in the --record file as "q".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_record;

// Each note is one append, so that runs at the same time do not mix their lines.
void Note(const std::string& lines) {
    if (!g_record.empty())
        std::ofstream(g_record, std::ios::app) << lines << "\n";
}

enum Input { kNothing, kQuit, kClosed };

// Waits up to ms for input.
Input InputWithin(int ms) {
    pollfd entry{STDIN_FILENO, POLLIN, 0};
    if (poll(&entry, 1, ms) <= 0)
        return kNothing;
    char c = 0;
    if (read(STDIN_FILENO, &c, 1) == 1 && c == 'q') {
        Note("q");
        return kQuit;
    }
    return kClosed;
}

// Pauses ms; true when a "q" arrived meanwhile.
bool QuitWithin(int ms) {
    Input input = InputWithin(ms);
    if (input == kClosed && ms > 0)
        usleep(ms * 1000);
    return input == kQuit;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 0, interval = 20, sleepMs = 0, exitCode = 0;
    bool waitQ = false;
    std::vector<std::string> creates;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto next = [&] { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (args[i] == "--record")
            g_record = next();
        else if (args[i] == "--create")
            creates.push_back(next());
        else if (args[i] == "--status")
            status = std::atoi(next().c_str());
        else if (args[i] == "--interval")
            interval = std::atoi(next().c_str());
        else if (args[i] == "--sleep")
            sleepMs = std::atoi(next().c_str());
        else if (args[i] == "--wait-q")
            waitQ = true;
        else if (args[i] == "--say")
            std::fprintf(stderr, "%s\n", next().c_str());
        else if (args[i] == "--exit")
            exitCode = std::atoi(next().c_str());
    }
    std::string run;
    for (const std::string& arg : args)
        run += arg + "\n";
    Note(run + "--end");
    for (const std::string& path : creates)
        std::ofstream(path) << "x";

    for (int i = 1; i <= status; ++i) {
        if (QuitWithin(interval))
            return exitCode;
        std::fprintf(stderr, "frame=%5d q=2.0 size=%8.0fkB time=%0.1f bitrate= 100.0kbits/s\r",
                     i * 25, i * 10.0, i * 1.0);
        std::fflush(stderr);
    }
    if (waitQ) {
        while (InputWithin(-1) == kNothing) {
        }
        return exitCode;
    }
    if (sleepMs > 0)
        QuitWithin(sleepMs);
    return exitCode;
}
