#include "engine/progress_state.h"

namespace engine {

volatile int engine_stop_signal = 0;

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

void engine_set_message_pump(EngineMessagePump pump, void* context) {
    engine::progress_channel().pump = pump;
    engine::progress_channel().pump_context = context;
}
