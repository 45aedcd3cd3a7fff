/*
 * Builds the translated title and body of the notification shown when a conversion queue ends,
 * picking wording by cancellation, failure count and singular or plural.
 */
#include "platform/conversion_end_text.h"

#include "platform/format_text.h"
#include "platform/translate.h"

std::string ConversionEndSummary(bool cancelled, int failed) {
    if (cancelled)
        return Translate("ConversionEndText", "Conversion stopped");
    // Cancellation wins whatever failed holds; otherwise any failure above zero picks the failures
    // title.
    return failed > 0 ? Translate("ConversionEndText", "Conversion finished with failures")
                      : Translate("ConversionEndText", "Conversion finished");
}

std::string ConversionEndBody(int converted, int failed, const std::string& outputDir) {
    // Only exactly one converted file takes the singular text, so zero reads as plural. Example: 3
    // converted, 1 failed, folder /out gives "3 files converted, 1 failed. The files are in /out"
    // before translation.
    std::string body =
        converted == 1
            ? FormatText(Translate("ConversionEndText", "%d file converted").c_str(), converted)
            : FormatText(Translate("ConversionEndText", "%d files converted").c_str(), converted);
    if (failed > 0)
        body += FormatText(Translate("ConversionEndText", ", %d failed").c_str(), failed);
    return body + FormatText(Translate("ConversionEndText", ". The files are in %s").c_str(),
                             outputDir.c_str());
}
