// Reading back what a conversion wrote: a stopped conversion may have finished its file
// before a single picture or sound block reached it.
#pragma once

#include <string>

namespace engine {

// Whether the file at `path` opens and holds at least one picture and one block of sound
// that decode.
bool holds_picture_and_sound(const std::string& path);

} // namespace engine
