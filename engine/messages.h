// The engine's own printing: messages to standard error, listings to standard output, and
// the logger that the media libraries print through. All of it goes to the message sink.
#pragma once

#include <cstdarg>

namespace engine {

// Prints to standard error (through the sink).
void message(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints to standard output (through the sink).
void output(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Engine log levels: 0 is an error (printed with the "A>" prefix), 1 information, 2 detail.
enum LogLevel { LogError = 0, LogInfo = 1, LogDetail = 2 };

// Logs at `level` when it is not above the log level; `context` is a library object (or
// null) whose class name prefixes the first line of a message.
void log_message(void* context, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void set_log_level(int level);
int log_level();

// Routes the media libraries' own messages through log_message.
void install_library_logger();

} // namespace engine
