// Silence for outputs that must carry sound when no input has any.
#pragma once

#include <cstdint>

namespace engine {

// Opens, as the call's last input, a silent sound stream of `sample_rate` and `channels` that
// lasts `duration` microseconds. The settings are left as they were. False when it cannot be
// opened.
bool open_silent_input(int sample_rate, int channels, int64_t duration);

// How long the inputs opened so far last from their time 0, in microseconds (0 when unknown).
int64_t inputs_duration();

} // namespace engine
