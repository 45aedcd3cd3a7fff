// What the play button previews: the selected row's title with its audio track and subtitle,
// over the range slider's selection.
#pragma once

#include "ripper/preview_player.h"

#include <optional>

class CTitleCatalogue;

// Nothing when no row is selected.
std::optional<PreviewRequest> PreviewRequestForSelection(const CTitleCatalogue& catalogue,
                                                         int frameRateIndex);
