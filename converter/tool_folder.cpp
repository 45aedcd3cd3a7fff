#include "converter/tool_folder.h"

#include "platform/user_folders.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ProgramFolder() {
    return ProgramDataFolder("pellox");
}

std::string PrepareToolFolder(const std::string& shippedFolder) {
    fs::path toolFolder = fs::path(UserDataFolder()) / "pellox" / "app";
    std::error_code error;
    fs::create_directories(toolFolder, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedFolder, error)) {
        fs::path target = toolFolder / entry.path().filename();
        if (entry.is_regular_file(error) && !fs::exists(target, error))
            fs::copy_file(entry.path(), target, error);
    }
    return toolFolder.string() + "/";
}
