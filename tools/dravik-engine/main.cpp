// dravik-engine: the transcoding engine as a console converter. It shows the report line on
// standard error and stops cleanly when "q" arrives on standard input, or on SIGINT or SIGTERM.
#include "engine/engine.h"

#include <cstdio>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

void show_report(const EngineProgress* progress, void*) {
    fprintf(stderr, "%s\r", progress->line);
    fflush(stderr);
}

// Reads what is waiting on standard input without blocking; "q" asks for a stop.
void poll_console(void*) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN))
        return;
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) == 1 && key == 'q')
        engine_request_stop();
}

// True when an input reads standard input, which then cannot carry the "q".
bool reads_standard_input(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        if (arg == "-" || arg.starts_with("pipe:") || arg == "/dev/stdin")
            return true;
    }
    return false;
}

// A vector without an input or output that could be opened converted nothing, and a
// conversion that could not write its output failed: both exit with 1. A conversion stopped
// by a signal exits as shells report a signal, after finishing its output.
int exit_status(int result) {
    switch (result) {
    case ENGINE_RESULT_NO_FILES:
    case ENGINE_RESULT_EXIT:
    case ENGINE_RESULT_FAILED:
    case ENGINE_RESULT_READ_FAILED:
        return 1;
    case ENGINE_RESULT_STOPPED:
        return engine_stop_signal_received() ? 128 + engine_stop_signal_received() : 0;
    case ENGINE_RESULT_ABORT:
        return 3;
    default:
        return 0;
    }
}

} // namespace

int main(int argc, char** argv) {
    engine_set_progress_callback(show_report, nullptr);
    engine_stop_on_signals();
    if (!reads_standard_input(argc, argv))
        engine_set_message_pump(poll_console, nullptr);
    return exit_status(engine_run(argc, argv));
}
