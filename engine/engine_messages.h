// Where the engine's text goes. Messages go to standard error and the help listing to
// standard output, both through one sink that a test or a front end may replace.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class MessageStream { Error, Output };

using MessageSink = std::function<void(MessageStream stream, std::string_view text)>;

// Installs `sink` for every later message and returns the one it replaces. An empty sink
// restores the default, which writes to the process's standard error and output.
MessageSink set_message_sink(MessageSink sink);

// Drops every later message without formatting it, for callers that read none of them and
// run the engine thousands of times (a fuzz run). The next set_message_sink ends it.
void discard_messages();

} // namespace engine
