// For the engine's own tests: parsing without converting, and the state it leaves.
#pragma once

#include "engine/call_state.h"
#include "engine/settings.h"

namespace engine::testing {

// Resets and parses like engine_run, then stops before converting. Returns 0, or the
// EngineResult of a fatal option error. The opened files stay open until the next call
// or release_parsed().
int parse_only(int argc, char** argv);

// The settings and files the last parse left.
inline const Settings& parsed_settings() {
    return settings();
}
inline const CallState& parsed_state() {
    return call_state();
}

void release_parsed();

} // namespace engine::testing
