#pragma once

#include "tools/mkmedia/clip_options.h"

// Writes the clip `options` describe. Throws MediaError on failure; a failed clip is removed.
void writeClip(const ClipOptions& options);
