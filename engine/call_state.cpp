/*
 * Holds one CallState for the whole process, created on first use and emptied by
 * release_call_state.
 */
#include "engine/call_state.h"

namespace engine {

CallState& call_state() {
    static CallState state;
    return state;
}

void release_call_state() {
    CallState& state = call_state();
    state.outputs.clear();
    state.inputs.clear();
    state.stream_maps.clear();
    state.meta_data_maps.clear();
    state.using_stdin = false;
}

} // namespace engine
