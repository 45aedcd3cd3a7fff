// Measures the engine against the floor on the ripper's movie vector, each in a process of
// its own (three rounds in turns; the median of the rounds' ratios), and prints the ratios: CPU
// time (goal 1.10) and the engine's peak memory (goal 120 MB).
#include "bench/bench_goals.h"
#include "bench/engine/floor_conversion.h"
#include "bench/process_measure.h"
#include "engine/engine.h"
#include "engine/engine_messages.h"

#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// MeasureRoundsInTurns swaps the order each round, so with three rounds the floor runs first in
// rounds one and three.
constexpr int kRounds = 3;

// Runs the engine in this process through its command-line entry point, with the same vector the
// floor reproduces: PSP output at 320x240, 29.97 frames per second, 896 kbps video and 112 kbps
// stereo sound at 48000 Hz.
bool run_engine_vector(const std::string& input, const std::string& output) {
    // Discards every engine message, so none reaches the console during a measured run.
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
    // engine_run takes an argv like main's. The pointers refer to the strings in args, which must
    // outlive the call.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // argc counts the arguments without the terminating null. Only ENGINE_RESULT_DONE counts as
    // success.
    return engine_run(static_cast<int>(args.size()), argv.data()) == ENGINE_RESULT_DONE;
}

void print(const char* name, const bench::ProcessMeasure& m) {
    printf("%-7s cpu=%7.2fs wall=%7.2fs peak=%6.1fMB %s\n", name, m.cpu, m.wall, m.peakMb,
           m.ok ? "" : "(failed)");
}

} // namespace

int main(int argc, char** argv) {
    // The clip and the output folder can be given as the first two arguments.
    std::string input = argc > 1 ? argv[1] : DRAVIK_TEST_MEDIA_DIR "/long-dvd-ntsc.mpg";
    std::string folder = argc > 2 ? argv[2] : "/tmp";
    printf("clip: %s\n", input.c_str());
    fflush(stdout);
    // The floor is the first piece of work and the engine the second, so every ratio reads engine
    // over floor.
    bench::MeasuredRounds rounds = bench::MeasureRoundsInTurns(
        [&] {
            // This runs inside the floor's own child process, so silencing the libraries' log
            // leaves the engine's process unaffected.
            av_log_set_level(AV_LOG_QUIET);
            // convert_floor returns -1 when setup fails. Zero pictures written also counts as a
            // failure.
            return bench::convert_floor(input, folder + "/bench-floor.mp4", 896, 112) > 0;
        },
        [&] { return run_engine_vector(input, folder + "/bench-engine.mp4"); }, kRounds);
    // The fastest times of each side across the rounds, with peakMb taken as the highest of the
    // rounds.
    const auto& [floor, engine] = rounds.fastest;
    print("floor", floor);
    print("engine", engine);
    bench::Goals goals;
    // If either side failed, or the floor measured no processor time, the ratios mean nothing, so
    // the run stops with a failed goal.
    if (!floor.ok || !engine.ok || floor.cpu <= 0) {
        goals.Failed("a conversion failed");
        return goals.ExitStatus();
    }
    printf("engine / floor wall time: %.3f\n", rounds.medianWallRatio);
    // Uses the median of the per-round ratios, each taken between runs made back to back, rather
    // than the ratio of the fastest figures.
    goals.AtMost("engine-vs-floor-cpu", rounds.medianCpuRatio, 1.10, "x");
    goals.AtMost("engine-peak-memory", engine.peakMb, 120, "MB");
    return goals.ExitStatus();
}
