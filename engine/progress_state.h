// The engine-wide channels to the caller: the stop request and the progress callback.
#pragma once

#include "engine/engine.h"

namespace engine {

struct ProgressChannel {
    EngineProgressCallback callback = nullptr;
    void* context = nullptr;
    EngineProgress record{};
    int64_t report_timer = -1; // wall clock of the last report; never reset
    EngineMessagePump pump = nullptr;
    void* pump_context = nullptr;
};

ProgressChannel& progress_channel();

// Lets the caller's window handle its events: after every packet, and between the steps that
// prepare a conversion, so that opening inputs and encoders does not hold the window still.
void pump_messages();

// Non-zero asks the running conversion to stop.
extern volatile int engine_stop_signal;

// What a new conversion starts with in engine_stop_signal: the signal caught by
// engine_stop_on_signals, which stops every later conversion too, else 0.
int pending_stop();

} // namespace engine
