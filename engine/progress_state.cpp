/*
 * Holds the process-wide stop flag, the caught signal and the progress channel, and gives the C
 * entry points that set them. A caught SIGINT or SIGTERM sets both the caught signal and the stop
 * flag. A caller's stop request sets only the flag, and engine_clear_stop resets both.
 */
#include "engine/progress_state.h"

#include <csignal>

namespace engine {

volatile int engine_stop_signal = 0;

namespace {

volatile sig_atomic_t g_caught_signal = 0;

extern "C" void stop_on_signal(int number) {
    g_caught_signal = number;
    engine_stop_signal = number;
}

} // namespace

int pending_stop() {
    return g_caught_signal;
}

ProgressChannel& progress_channel() {
    static ProgressChannel channel;
    return channel;
}

} // namespace engine

void engine_set_progress_callback(EngineProgressCallback callback, void* context) {
    engine::progress_channel().callback = callback;
    engine::progress_channel().context = context;
}

void engine_request_stop(void) {
    engine::engine_stop_signal = 1;
}

void engine_stop_on_signals(void) {
    struct sigaction action {};
    action.sa_handler = engine::stop_on_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first signal, so a second interrupt ends
    // the process; SA_RESTART resumes interrupted system calls.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int engine_stop_signal_received(void) {
    return engine::pending_stop();
}

void engine_clear_stop(void) {
    engine::g_caught_signal = 0;
    engine::engine_stop_signal = 0;
}

void engine::pump_messages() {
    ProgressChannel& channel = progress_channel();
    if (channel.pump)
        channel.pump(channel.pump_context);
}

void engine_set_message_pump(EngineMessagePump pump, void* context) {
    engine::progress_channel().pump = pump;
    engine::progress_channel().pump_context = context;
}
