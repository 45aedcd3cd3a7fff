#include "ripper/preview_request.h"

#include "ripper/title_catalogue.h"

std::optional<PreviewRequest> PreviewRequestForSelection(const CTitleCatalogue& catalogue,
                                                         int frameRateIndex) {
    const int selected = catalogue.SelectedRow();
    if (selected < 0 || selected >= catalogue.RowCount())
        return std::nullopt;
    const CTreeGridRowInfo& row = catalogue.Rows()[static_cast<size_t>(selected)];
    if (!row.item)
        return std::nullopt;
    const CTreeGridRowInfo& titleRow =
        row.chapterIndex < 0 ? row : catalogue.Rows()[static_cast<size_t>(row.parent)];
    PreviewRequest request;
    // The tracks the row's cells show: the selection record takes them only when a
    // conversion starts.
    request.title = {row.item->titleSetIndex, row.item->titleIndex, row.ShownChoice(kAudioColumn),
                     row.ShownChoice(kSubtitleColumn), frameRateIndex};
    request.titleLength = titleRow.end;
    request.rowStart = row.start;
    request.start = catalogue.Slider().low;
    request.end = catalogue.Slider().high;
    return request;
}
