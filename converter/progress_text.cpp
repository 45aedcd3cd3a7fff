/*
 * Turns an item's state into the Progress column's text and bar position. ProgressText checks the
 * finished flag first, then the status. While converting, the cell shows elapsed time, size, frame
 * rate and percent. A RealMedia first pass shows half of its own percent and a remaining time.
 */
#include "converter/progress_text.h"

#include <algorithm>

#include "platform/format_text.h"
#include "platform/time_text.h"
#include "platform/translate.h"

namespace {

int ShownPercent(const SourceItem& item) {
    // For example, a range of 200 s at 197 s gives 98.5 + 0.5, which truncates to 99 and is then
    // shown as 100. With an intermediate file, 0..100 maps onto 50..100, so 40 becomes 70.
    double range = item.endSeconds - item.beginSeconds;
    // Clamped before the conversion: a converter may report a time far beyond the range.
    int percent =
        range > 0
            ? static_cast<int>(std::clamp(item.currentSeconds * 100 / range + 0.5, 0.0, 100.0))
            : 0;
    if (percent >= 99)
        percent = 100;
    return item.needsIntermediate == 1 ? percent / 2 + 50 : percent;
}

ProgressCell ConvertingText(const SourceItem& item) {
    // No text and no bar appear until the converter has reported both a time and a size.
    if (item.currentSeconds <= 0 || item.sizeKB <= 0)
        return {};
    int percent = ShownPercent(item);
    // For example, 3725.6 s truncates to 3725 and is shown as 01:02:05.
    long long seconds = static_cast<long long>(item.currentSeconds);
    return {FormatText(Translate("ProgressText",
                                 "%02lld:%02lld:%02lld    %.02fMB    %.02fFrames/s      %%%d ")
                           .c_str(),
                       seconds / 3600, seconds % 3600 / 60, seconds % 60, item.sizeKB / 1024.0,
                       item.framesPerSecond, percent),
            percent};
}

ProgressCell FirstPassText(const SourceItem& item) {
    // The first pass fills the first half of the bar, so 60% of the first pass shows as 30%.
    double half = item.firstPassPercent * 0.5;
    // Half of the range's length in seconds is added to the first pass's own remaining time.
    double remaining = (item.endSeconds - item.beginSeconds) * 0.5 + item.firstPassRemaining;
    return {FormatText(Translate("ProgressText", " %.2f%%    Remain Time:%s").c_str(), half,
                       TimeText(remaining).c_str()),
            static_cast<int>(half)};
}

} // namespace

ProgressCell ProgressText(const SourceItem& item) {
    // A finished item shows " Finished " whatever its status.
    if (item.finished == 1)
        return {Translate("ProgressText", " Finished ")};
    switch (item.status) {
    case kStatusConverting:
        return ConvertingText(item);
    case kStatusFirstPass:
        // The first-pass status with no intermediate file shows an empty cell.
        return item.needsIntermediate == 1 ? FirstPassText(item) : ProgressCell{};
    case kStatusExporting:
        return {Translate("ProgressText", "Exporting")};
    case kStatusChanging:
        return {Translate("ProgressText", "Changeing")};
    case kStatusMuxingPmp:
        return {Translate("ProgressText", "Muxing to PMP files")};
    case kStatusCanceled:
        return {Translate("ProgressText", "Canceled")};
    case kStatusFailed:
        return {Translate("ProgressText", "Failed")};
    default:
        return {};
    }
}
