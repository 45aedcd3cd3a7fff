// "-target": presets for VCD, SVCD, DVD and DV, applied through the ordinary options.
#pragma once

namespace engine {

void apply_target_preset(const char* arg);

} // namespace engine
