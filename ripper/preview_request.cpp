/*
 * Builds a PreviewRequest from the catalogue's selected row and range slider.
 */
#include "ripper/preview_request.h"

#include "ripper/title_catalogue.h"

std::optional<PreviewRequest> PreviewRequestForSelection(const CTitleCatalogue& catalogue,
                                                         int frameRateIndex) {
    const int selected = catalogue.SelectedRow();
    // Both -1 and an index past the last row give nothing.
    if (selected < 0 || selected >= catalogue.RowCount())
        return std::nullopt;
    const TitleRow& row = catalogue.Rows()[static_cast<size_t>(selected)];
    PreviewRequest request;
    // The range comes from the slider, not the row; only rowStart is taken from the row.
    request.title = {row.titleSetIndex, row.titleIndex, row.audio, row.subtitle, frameRateIndex};
    request.titleLength = row.titleLength;
    request.rowStart = row.start;
    request.start = catalogue.Slider().low;
    request.end = catalogue.Slider().high;
    return request;
}
