// Handing packets to the output writers.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// Takes every packet the encoder of `ost` has ready, writes it and returns the bytes written.
// Appends the encoder's first-pass statistics to the pass log.
int64_t drain_encoder(OutputStream& ost, AVPacket* packet);

// Writes one packet out of the encoder of `ost` (and unreferences it); returns its bytes.
int64_t write_encoded(OutputStream& ost, AVPacket* packet);

// Writes `packet`, whose times are in `time_base`, as a packet of `ost`. A write error is
// kept in the output file (note_write_error) and ends the conversion.
void write_packet(OutputStream& ost, AVPacket* packet, AVRational time_base);

// Keeps the first write error of `output` and reports it once.
void note_write_error(CreatedOutput& output, int error);

// True when a write to any output file has failed.
bool any_write_error();

} // namespace engine
