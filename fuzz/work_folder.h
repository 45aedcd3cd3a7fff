// A private folder for a fuzz target's files, made at start-up and removed at exit. It lies
// in memory (/dev/shm) where the system has that: a target writes a file for every input,
// and on a disk's file system each rewrite waits for the file to reach the disk.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string fuzz_work_parent() {
    if (access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    const char* temporary = std::getenv("TMPDIR");
    return temporary && *temporary ? temporary : "/tmp";
}

inline const std::filesystem::path& fuzz_work_folder(const char* name = nullptr) {
    static std::filesystem::path folder;
    if (folder.empty() && name) {
        std::string pattern = fuzz_work_parent() + "/" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        folder = pattern;
        atexit([] { std::filesystem::remove_all(folder); });
    }
    return folder;
}
