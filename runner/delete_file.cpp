/*
 * Removes the file at `path`, discarding every filesystem error.
 */
#include "runner/delete_file.h"

#include <filesystem>

void DeleteFile(const std::string& path) {
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove(path, ignored);
}
