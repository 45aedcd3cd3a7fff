// The conversion step of engine_run: prepare, loop over the packets, flush, finish.
#pragma once

namespace engine {

// Converts the call's inputs into its outputs; 0 on success or a negative failure.
int run_conversion();

} // namespace engine
