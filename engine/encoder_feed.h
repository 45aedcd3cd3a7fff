// Frames on their way into an output stream's encoder: straight in on the loop's thread, or,
// when the conversion asks for threads, through an encoder thread of the stream's own. Either
// way the packets reach the writer in the encoder's order and count in the byte totals.
#pragma once

#include "engine/conversion_state.h"

#include <memory>
#include <vector>

namespace engine {

// Whether the encoder of `ost`, not yet opened, is to run on a thread of its own: more than
// one thread asked for, an encoder that cannot use them itself but for slices of a picture,
// and nothing that needs each packet right after its frame (a pass log, video statistics).
bool wants_encoder_thread(const OutputStream& ost);

// Which encoders of `streams` run on threads of their own: those wants_encoder_thread
// allows, no more of them than leave a core each beside the loop's among `threads`, the
// sound encoders first. A thread more than there are cores makes the encoders take turns
// on a core; the ripper's sound encoder, its longest work, then waits while the loop works.
std::vector<bool> plan_encoder_threads(const std::vector<std::unique_ptr<OutputStream>>& streams,
                                       int threads);

// Starts the encoder thread of `ost` once its encoder is open; without one (the thread
// could not start) the encoder works on the loop's thread.
void start_encoder_thread(OutputStream& ost);

// The frame to fill with the next block of samples for the audio encoder of `ost`, or null
// when there is none.
AVFrame* audio_frame_to_fill(OutputStream& ost);

// Encodes `frame` and writes the packets ready so far; returns the bytes written. A picture
// for an encoder thread travels by reference; with `hand_over` the thread takes the
// references `frame` holds and leaves it empty, so nothing is allocated for it.
int64_t encode_and_write(Conversion& c, OutputStream& ost, AVFrame* frame, bool hand_over = false);

// Ends the encoder's stream and writes its delayed packets; returns the bytes written.
int64_t finish_encoding(Conversion& c, OutputStream& ost);

} // namespace engine
