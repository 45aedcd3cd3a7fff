/*
 * Turns one source item into what one cell of the source list shows for a given column. The tick
 * column gets a check box, the Source column the file name, and the time columns the begin and end
 * seconds. The Output column gets a name that depends on the conversion choices. The Progress
 * column gets progress text and a bar position, with any failure reason added after it.
 */
#include "converter/source_cells.h"

#include "converter/progress_text.h"
#include "platform/time_text.h"
#include "runner/output_names.h"

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SourceCell ProgressCellOf(const SourceItem& item) {
    const ProgressCell progress = ProgressText(item);
    SourceCell cell{progress.text};
    cell.barPosition = progress.barPosition;
    // A failed item says why, as the message at the end of the queue promises.
    if (std::string reason = FailureReasonOf(item); !reason.empty())
        cell.text += ": " + reason;
    return cell;
}

} // namespace

std::string FailureReasonOf(const SourceItem& item) {
    // Only an item whose status is kStatusFailed and whose finished is not 1 has a reason; every
    // other item gets the empty string, so callers test for emptiness.
    return item.status == kStatusFailed && item.finished != 1 ? item.failureReason : std::string();
}

SourceCell SourceCellOf(const SourceItem& item, int column, const ConversionChoices& choices) {
    switch (column) {
    case kTickColumn: {
        SourceCell cell;
        cell.checkBox = true;
        cell.checked = item.checked;
        return cell;
    }
    case 1:
        return {FileNameOf(item.sourcePath)};
    case kBeginColumn:
        return {TimeText(item.beginSeconds)};
    case kEndColumn:
        return {TimeText(item.endSeconds)};
    case kOutputColumn:
        return {OutputText(item, choices.device, choices.type3gp, choices.listPosition)};
    case kProgressColumn:
        return ProgressCellOf(item);
    default:
        return {};
    }
}
