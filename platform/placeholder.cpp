/*
 * Gives the placeholder's path in the user's cache folder and recreates it as an empty file.
 */
#include "platform/placeholder.h"

#include "platform/user_folders.h"

#include <cstdio>
#include <filesystem>

std::string PlaceholderPath() {
    return UserCacheFolder() + "/dravik/video.avs";
}

bool RecreatePlaceholder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return false;
    // Mode "w" creates the file or truncates an existing one to zero bytes; nothing is written.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    return std::fclose(file) == 0;
}
