#pragma once

#include "profiles/device_limits.h"

#include <optional>
#include <string>

// What a source holds, read before it is converted; `known` is false when it cannot be read.
SourceFacts ReadSourceFacts(const std::string& path);

// What a written file holds, or nothing when the media library cannot read it (a format of
// its own, such as PMP, or a picture).
std::optional<OutputFacts> ReadOutputFacts(const std::string& path);
