// Audio output: keeping sound in step with its time stamps (silence, dropped samples or
// drift compensation), resampling, and cutting it into encoder frames.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// Handles a block of 16-bit interleaved samples of `ist`'s current rate and channels.
void do_audio_out(Conversion& c, OutputStream& ost, InputStream& ist, uint8_t* block, int size);

// Encodes what is left in the FIFO as a last, shorter frame where the encoder allows it.
void flush_audio_fifo(Conversion& c, OutputStream& ost);

} // namespace engine
