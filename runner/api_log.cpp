#include "runner/api_log.h"

#include "platform/format_text.h"

#include <cstdio>
#include <cstring>

std::string ApiErrorEntry(const char* name, int error) {
    const char* format = "ERROR:   API         =   %s.\n"
                         "       error   code   =   %d.\n"
                         "       message         =   %s.\n";
    return FormatText(format, name, error, std::strerror(error));
}

void LogApiError(const std::string& toolDir, const char* name, int error) {
    std::string entry = ApiErrorEntry(name, error);
    if (FILE* log = std::fopen((toolDir + "log.txt").c_str(), "a")) {
        std::fwrite(entry.data(), 1, entry.size(), log);
        std::fclose(log);
    }
}
