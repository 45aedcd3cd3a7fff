/*
 * Finds the running program's folder from /proc/self/exe and derives its data and help paths from
 * it.
 */
#include "platform/program_folder.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current folder "./" is used instead.
    return error ? std::string("./") : program.parent_path().string() + "/";
}

std::string ProgramDataFolder(const std::string& program) {
    fs::path folder = fs::path(ExecutableFolder()) / ".." / "share" / program;
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(folder, error);
    // weakly_canonical resolves "..", so /usr/bin/../share/app becomes /usr/share/app even when
    // the folder does not exist; on error the unresolved path is kept.
    return (error ? folder : canonical).string() + "/";
}

std::string HelpPagePath(const std::string& program) {
    return ProgramDataFolder(program) + "help/help.html";
}
