// One packet of one input stream: decode it (or take it whole for a copy), apply the volume
// and native-rate pacing, and hand the result to every output stream it feeds. Without a
// packet, drains the decoder and then the encoders it feeds.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// 0, or -1 when the packet cannot be decoded.
int process_packet(Conversion& c, InputStream& ist, AVPacket* packet);

} // namespace engine
