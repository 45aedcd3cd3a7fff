// A private folder for a fuzz target's files, made at start-up and removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::filesystem::path& fuzz_work_folder(const char* name = nullptr) {
    static std::filesystem::path folder;
    if (folder.empty() && name) {
        std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        folder = pattern;
        atexit([] { std::filesystem::remove_all(folder); });
    }
    return folder;
}
