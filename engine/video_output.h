// Video output: frame-rate conversion by repeating or dropping pictures, then encoding.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// Encodes `decoded` for `ost` as many times as the time stamps ask (0, 1 or more).
void do_video_out(Conversion& c, OutputStream& ost, const InputStream& ist, AVFrame* decoded);

} // namespace engine
