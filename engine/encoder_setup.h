// Handing the settings to a new output stream's encoder.
#pragma once

#include "engine/settings.h"

struct AVCodecContext;

namespace engine {

// Video: size with the pad bands, rate, aspect, pixel format, rate control and every
// coding option. Options whose encoder parameter the library no longer has stay in the
// settings only.
void configure_video_encoder(AVCodecContext* encoder, const Settings& s);

// Audio: bitrate, rate, channels (more than 2 become 2 except for AC-3 and DTS), sample
// format.
void configure_audio_encoder(AVCodecContext* encoder, const Settings& s);

} // namespace engine
