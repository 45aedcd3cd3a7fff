#include "runner/api_log.h"

#include <cstdio>
#include <cstring>

std::string ApiErrorEntry(const char* name, int error) {
    const char* format = "ERROR:   API         =   %s.\n"
                         "       error   code   =   %d.\n"
                         "       message         =   %s.\n";
    const char* message = std::strerror(error);
    int size = std::snprintf(nullptr, 0, format, name, error, message);
    std::string entry(static_cast<std::size_t>(size), '\0');
    std::snprintf(entry.data(), entry.size() + 1, format, name, error, message);
    return entry;
}

void LogApiError(const std::string& toolDir, const char* name, int error) {
    std::string entry = ApiErrorEntry(name, error);
    if (FILE* log = std::fopen((toolDir + "log.txt").c_str(), "a")) {
        std::fwrite(entry.data(), 1, entry.size(), log);
        std::fclose(log);
    }
}
