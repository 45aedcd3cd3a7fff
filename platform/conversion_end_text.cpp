#include "platform/conversion_end_text.h"

std::string ConversionEndSummary(bool cancelled, int failed) {
    if (cancelled)
        return "Conversion stopped";
    return failed > 0 ? "Conversion finished with failures" : "Conversion finished";
}

std::string ConversionEndBody(int converted, int failed, const std::string& outputDir) {
    std::string body =
        std::to_string(converted) + (converted == 1 ? " file" : " files") + " converted";
    if (failed > 0)
        body += ", " + std::to_string(failed) + " failed";
    return body + ". The files are in " + outputDir;
}
