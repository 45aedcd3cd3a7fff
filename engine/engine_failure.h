// Fatal paths of the engine. They unwind to engine_run, which releases everything and
// returns the carried result; nothing is thrown out of engine_run.
#pragma once

namespace engine {

struct EngineExit {
    int result;
};

// Prints nothing; ends the call with ENGINE_RESULT_EXIT.
[[noreturn]] void fail_exit();

// Prints `format` to standard error, then ends the call with ENGINE_RESULT_EXIT.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs "Abort at FILE:LINE" at error level and ends the call with ENGINE_RESULT_ABORT.
[[noreturn]] void fail_abort(const char* file, int line);

} // namespace engine

#define ENGINE_ABORT() ::engine::fail_abort(__FILE__, __LINE__)
