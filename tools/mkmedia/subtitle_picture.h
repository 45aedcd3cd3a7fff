#pragma once

#include "tools/mkmedia/clip_options.h"

// Writes one PNG subtitle picture of the clip's size: transparent, with the cells of
// frame index `options.firstIndex` in opaque white and black across the lower part, in three
// colours so subtitle authoring tools take it as it is. Throws MediaError on failure.
void writeSubtitlePicture(const ClipOptions& options);
