// Measures the engine against the floor on the ripper's movie vector, each in a process of
// its own, and prints the ratios: CPU time (limit 1.10) and the engine's peak memory
// (limit 120 MB). Exits with 1 when a limit is exceeded.
#include "bench/engine/floor_conversion.h"
#include "engine/engine.h"
#include "engine/engine_messages.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr double kMaxRatio = 1.10;
constexpr double kMaxPeakMb = 120;

struct Measure {
    bool ok = false;
    double cpu = 0;
    double wall = 0;
    double peak_mb = 0;
};

double seconds(const timeval& time) {
    return time.tv_sec + time.tv_usec / 1e6;
}

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Runs `work` in a child process and measures it.
Measure measure(const std::function<bool()>& work) {
    Measure m;
    double start = now();
    pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return m;
    m.wall = now() - start;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    m.peak_mb = usage.ru_maxrss / 1024.0;
    return m;
}

bool run_engine_vector(const std::string& input, const std::string& output) {
    engine::set_message_sink([](engine::MessageStream, std::string_view) {});
    std::vector<std::string> args = {"dravik-engine",
                                     "-i",
                                     input,
                                     "-title",
                                     "M4V10001",
                                     "-f",
                                     "psp",
                                     "-r",
                                     "29.970030",
                                     "-fixaspect",
                                     "-aspect",
                                     "4:3",
                                     "-s",
                                     "320X240",
                                     "-vol",
                                     "100",
                                     "-b",
                                     "896",
                                     "-ac",
                                     "2",
                                     "-ar",
                                     "48000",
                                     "-ab",
                                     "112",
                                     "-muxvb",
                                     "768",
                                     "-y",
                                     output};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return engine_run(static_cast<int>(args.size()), argv.data()) == ENGINE_RESULT_DONE;
}

void print(const char* name, const Measure& m) {
    printf("%-7s cpu=%7.2fs wall=%7.2fs peak=%6.1fMB %s\n", name, m.cpu, m.wall, m.peak_mb,
           m.ok ? "" : "(failed)");
}

} // namespace

int main(int argc, char** argv) {
    std::string input = argc > 1 ? argv[1] : DRAVIK_TEST_MEDIA_DIR "/long-dvd-ntsc.mpg";
    std::string folder = argc > 2 ? argv[2] : "/tmp";
    printf("clip: %s\n", input.c_str());
    fflush(stdout);
    Measure floor = measure([&] {
        av_log_set_level(AV_LOG_QUIET);
        return bench::convert_floor(input, folder + "/bench-floor.mp4", 896, 112) > 0;
    });
    Measure engine =
        measure([&] { return run_engine_vector(input, folder + "/bench-engine.mp4"); });
    print("floor", floor);
    print("engine", engine);
    if (!floor.ok || !engine.ok || floor.cpu <= 0)
        return 1;
    double ratio = engine.cpu / floor.cpu;
    printf("engine / floor cpu time: %.3f (limit %.2f)\n", ratio, kMaxRatio);
    printf("engine / floor wall time: %.3f\n", engine.wall / floor.wall);
    printf("engine peak memory: %.1f MB (limit %.0f MB)\n", engine.peak_mb, kMaxPeakMb);
    return ratio <= kMaxRatio && engine.peak_mb < kMaxPeakMb ? 0 : 1;
}
