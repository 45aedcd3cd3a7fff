/*
 * Routes every line the engine or the media libraries print to one place: a sink the caller can
 * install, or else standard error and standard output. message and output format printf-style text
 * and skip it once discard_messages has been called. log_message and the libraries' callback both
 * pass through log_with_prefix, which checks the log level and formats with the library's line
 * formatter. That formatter keeps track of line starts in g_print_prefix across calls.
 * set_message_sink both swaps the sink and turns discarding off again, so a new sink always starts
 * out receiving text.
 */
#include "engine/messages.h"

#include "engine/engine_messages.h"
#include "platform/format_text.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

namespace engine {

namespace {

// A function-local static is built on first use, so the sink can be set or used from any
// initialisation order.
MessageSink& current_sink() {
    static MessageSink sink;
    return sink;
}

// Set by discard_messages and cleared by set_message_sink; while it is set, nothing is written,
// not even errors.
bool g_discard = false;
// The default of 2 shows engine detail but hides library chatter, which engine_level maps to 3.
int g_log_level = LogDetail;
// Tells av_log_format_line2 whether the next text begins a new line and so gets the context's
// class-name prefix; the formatter updates it after each piece.
int g_print_prefix = 1;

void write(MessageStream stream, std::string_view text) {
    // With no sink set (the sink tests false), text goes straight to the process's own stream.
    if (current_sink()) {
        current_sink()(stream, text);
        return;
    }
    FILE* file = stream == MessageStream::Error ? stderr : stdout;
    fwrite(text.data(), 1, text.size(), file);
}

// The libraries' levels against the engine's: errors stay errors, warnings and notes are
// information, and the libraries' verbose and debug chatter is printed only at level 3.
int engine_level(int library_level) {
    if (library_level <= AV_LOG_ERROR)
        return LogError;
    if (library_level <= AV_LOG_INFO)
        return LogInfo;
    return LogDetail + 1;
}

// Formats into 1024 bytes first; on truncation it formats again into a buffer of the reported
// length plus the terminator. The first pass uses a va_copy, so the caller's list is still unread
// for the second pass.
void log_with_prefix(void* context, int level, const char* format, va_list args) {
    if (g_discard || level > g_log_level)
        return;
    std::string line(1024, '\0');
    va_list copy;
    va_copy(copy, args);
    int length = av_log_format_line2(context, AV_LOG_INFO, format, copy, line.data(),
                                     static_cast<int>(line.size()), &g_print_prefix);
    va_end(copy);
    if (length >= static_cast<int>(line.size())) {
        line.assign(static_cast<size_t>(length) + 1, '\0');
        // The first pass already moved the line-start state on, so it is put back to a line start
        // before the same text is formatted again.
        g_print_prefix = 1;
        av_log_format_line2(context, AV_LOG_INFO, format, args, line.data(),
                            static_cast<int>(line.size()), &g_print_prefix);
    }
    // Trims the string to the formatted text, dropping the unused zero bytes the buffer was
    // created with.
    line.resize(strlen(line.c_str()));
    if (level == LogError)
        line.insert(0, "A>");
    write(MessageStream::Error, line);
}

void library_log(void* context, int level, const char* format, va_list args) {
    log_with_prefix(context, engine_level(level), format, args);
}

} // namespace

MessageSink set_message_sink(MessageSink sink) {
    g_discard = false;
    MessageSink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

void discard_messages() {
    g_discard = true;
}

void message(const char* format, ...) {
    if (g_discard)
        return;
    va_list args;
    va_start(args, format);
    write(MessageStream::Error, FormatTextV(format, args));
    va_end(args);
}

void output(const char* format, ...) {
    if (g_discard)
        return;
    va_list args;
    va_start(args, format);
    write(MessageStream::Output, FormatTextV(format, args));
    va_end(args);
}

void log_message(void* context, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    log_with_prefix(context, level, format, args);
    va_end(args);
}

void set_log_level(int level) {
    g_log_level = level;
}
int log_level() {
    return g_log_level;
}

void install_library_logger() {
    av_log_set_callback(library_log);
}

} // namespace engine
