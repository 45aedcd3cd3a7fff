// Preparing a conversion: stream tables, sources, picture and sound work, codecs, headers.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// Builds `conversion` from the call's files and maps. Returns 0, or -1 after printing why
// (the caller then releases it without reading a packet).
int prepare_conversion(Conversion& conversion);

// Sets up the audio work of `ost` for input audio of `in_rate` Hz and `in_channels`:
// whether and how to resample. Aborts when the resampler cannot be made.
void setup_audio_resampling(OutputStream& ost, int in_rate, int in_channels);

} // namespace engine
