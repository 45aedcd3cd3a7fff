#include "engine/engine_failure.h"

#include "engine/engine.h"
#include "engine/messages.h"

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
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    message("%s", text.c_str());
    fail_exit();
}

void fail_abort(const char* file, int line) {
    log_message(nullptr, LogError, "Abort at %s:%d\n", file, line);
    throw EngineExit{ENGINE_RESULT_ABORT};
}

} // namespace engine
