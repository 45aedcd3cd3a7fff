#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Writes a profile file into a folder of the private test home and gives its path.
inline std::string WriteIniFile(const std::string& name, const std::string& text) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "pellox-ini";
    if (const char* home = std::getenv("HOME"))
        folder = std::filesystem::path(home) / "ini";
    std::filesystem::create_directories(folder);
    std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
