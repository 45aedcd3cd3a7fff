/*
 * Runs one engine call. start_call resets the previous call's state and unbuffers the standard
 * streams, parsing opens the inputs and outputs, and parse_and_check demands at least one of each.
 * convert then times the conversion and maps its outcome to an EngineResult. Parsing and
 * converting run inside guarded, so an EngineExit thrown by a fatal path, or a failed allocation,
 * becomes a returned result instead of leaving engine_run. The call state is released afterwards
 * either way.
 */
#include "engine/engine.h"

#include "engine/call_state.h"
#include "engine/conversion.h"
#include "engine/engine_failure.h"
#include "engine/engine_test_hook.h"
#include "engine/messages.h"
#include "engine/option_parser.h"
#include "engine/progress_state.h"
#include "engine/settings.h"

#include <cstdio>
#include <new>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

namespace engine {

namespace {

void reset_call() {
    release_call_state();
    settings() = Settings{};
    set_log_level(LogDetail);
}

void start_call(int argc, char** argv) {
    // Drops the files and settings left by an earlier call in the same process, so options never
    // carry over from one call to the next.
    reset_call();
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    install_library_logger();
    avformat_network_init();
    call_state().program_name = argc > 0 && argv && argv[0] ? argv[0] : "";
}

// Parses; returns an EngineResult when the call ends here, or 1 to go on converting.
int parse_and_check(int argc, char** argv) {
    parse_arguments(argc, argv);
    // Outputs are checked first, so a call with neither inputs nor outputs reports the missing
    // output.
    if (call_state().outputs.empty()) {
        message("A>Must supply at least one output file\n");
        return ENGINE_RESULT_NO_FILES;
    }
    if (call_state().inputs.empty()) {
        message("A>Must supply at least one input file\n");
        return ENGINE_RESULT_NO_FILES;
    }
    return 1;
}

int convert() {
    int64_t start = av_gettime();
    int converted = run_conversion();
    int64_t elapsed = av_gettime() - start;
    message("bench: utime=%0.3fs\n", elapsed * 0.000001);
    if (converted == kInputBrokeOff)
        return ENGINE_RESULT_READ_FAILED;
    if (converted < 0)
        return ENGINE_RESULT_FAILED;
    // The stop signal is looked at only when the conversion itself did not fail.
    if (engine_stop_signal) {
        message("Received signal %d: terminating.\n", engine_stop_signal);
        return ENGINE_RESULT_STOPPED;
    }
    return ENGINE_RESULT_DONE;
}

template <typename Step> int guarded(Step step) {
    try {
        return step();
    } catch (const EngineExit& exit) {
        return exit.result;
    } catch (const std::bad_alloc&) {
        message("A>memory allocation error occured\n");
        return ENGINE_RESULT_EXIT;
    }
}

} // namespace

namespace testing {

int parse_only(int argc, char** argv) {
    start_call(argc, argv);
    return guarded([&] {
        parse_arguments(argc, argv);
        return 0;
    });
}

void release_parsed() {
    release_call_state();
}

} // namespace testing

} // namespace engine

int engine_run(int argc, char** argv) {
    using namespace engine;
    start_call(argc, argv);
    int result = guarded([&] {
        int checked = parse_and_check(argc, argv);
        return checked == 1 ? convert() : checked;
    });
    release_call_state();
    return result;
}
