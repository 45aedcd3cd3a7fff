// The conversion step of engine_run: prepare, loop over the packets, flush, finish.
#pragma once

namespace engine {

// What run_conversion returns besides 0 and -1: a registered input broke off midway.
constexpr int kInputBrokeOff = -2;

// Converts the call's inputs into its outputs; 0 on success, kInputBrokeOff when a registered
// input ended with a read error, -1 when the preparation failed, an output could not be
// written, or nothing at all could be converted.
int run_conversion();

} // namespace engine
