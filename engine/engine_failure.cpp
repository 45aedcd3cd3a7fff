/*
 * Implements the engine's fatal exits by throwing EngineExit with a result code, which engine_run
 * catches. fatal formats and prints its text first, and fail_abort logs the source location.
 */
#include "engine/engine_failure.h"

#include "engine/engine.h"
#include "engine/messages.h"
#include "platform/format_text.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

void fail_exit() {
    throw EngineExit{ENGINE_RESULT_EXIT};
}

void fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    message("%s", text.c_str());
    fail_exit();
}

void fail_abort(const char* file, int line) {
    log_message(nullptr, LogError, "Abort at %s:%d\n", file, line);
    throw EngineExit{ENGINE_RESULT_ABORT};
}

} // namespace engine
