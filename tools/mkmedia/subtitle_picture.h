#pragma once

#include "tools/mkmedia/clip_options.h"

// Writes one PNG subtitle picture of the clip's size: transparent, with the white cells of
// frame index `options.firstIndex` opaque across the lower part, like white subtitle text: it
// only ever brightens the picture beneath. Two colours, so subtitle authoring tools take it as
// it is. Throws MediaError on failure.
void writeSubtitlePicture(const ClipOptions& options);
