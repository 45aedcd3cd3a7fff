// Output streams of AMR-NB sound: coded by AmrNbEncoder, since the media library has no
// encoder for it, and handed to the writer one 20 ms frame per packet.
#pragma once

#include "engine/amr_nb_encoder.h"
#include "engine/conversion_state.h"

#include <array>

namespace engine {

struct AmrNbOutput {
    AmrNbEncoder encoder;
    std::array<uint8_t, AmrNbEncoder::kMaxFrameBytes> packet_data{};
    std::array<int16_t, AmrNbEncoder::kFrameSamples> last_frame{}; // a short last frame, padded
};

// True for an output stream that asks for AMR-NB, which the library cannot encode.
bool wants_amr_nb_encoder(const OutputStream& ost);

// Starts `ost`'s encoder (8000 Hz mono only) and gives its context the frame size and time
// base the writer needs; false with a message when it cannot.
bool open_amr_nb_output(OutputStream& ost);

// Codes `count` (1 .. 160) 16-bit mono samples as one frame, padding a short one with
// silence, and writes its packet; returns the bytes written.
int64_t encode_amr_nb_frame(Conversion& c, OutputStream& ost, const uint8_t* samples, int count);

} // namespace engine
