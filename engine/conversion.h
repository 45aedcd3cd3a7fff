// The conversion step of engine_run: prepare, loop over the packets, flush, finish.
#pragma once

namespace engine {

// Converts the call's inputs into its outputs; 0 on success, negative when the preparation
// failed, an output could not be written, or nothing at all could be converted.
int run_conversion();

} // namespace engine
