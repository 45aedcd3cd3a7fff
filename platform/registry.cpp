#include "platform/registry.h"

#include "platform/atomic_file.h"
#include "platform/user_folders.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The default value lives in this file of the key's folder; a key name cannot collide with
// it because key names may not start with a dot.
constexpr const char* kDefaultValueFile = ".default";

// Turns "A\\B\\C" into "A/B/C"; nothing when a part is empty, starts with a dot or holds a
// "/" (so a key path can never leave the store).
std::optional<std::string> relativeKeyFolder(const std::string& keyPath) {
    std::string folder;
    std::istringstream parts(keyPath);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        if (part.empty() || part[0] == '.' || part.find('/') != std::string::npos)
            return std::nullopt;
        folder += (folder.empty() ? "" : "/") + part;
    }
    if (folder.empty())
        return std::nullopt;
    return folder;
}

} // namespace

CRegistry::CRegistry(std::string folder) : m_folder(std::move(folder)) {}

CRegistry CRegistry::CurrentUser() {
    return CRegistry(UserConfigFolder() + "/user-registry");
}

std::optional<std::string> CRegistry::valueFile(const std::string& keyPath) const {
    std::optional<std::string> key = relativeKeyFolder(keyPath);
    if (!key)
        return std::nullopt;
    return m_folder + "/" + *key + "/" + kDefaultValueFile;
}

bool CRegistry::SetDefaultValue(const std::string& keyPath, const std::string& value) const {
    std::optional<std::string> file = valueFile(keyPath);
    if (!file)
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(*file).parent_path(), error);
    if (error)
        return false;
    return WriteFileAtomically(*file, value);
}

std::optional<std::string> CRegistry::DefaultValue(const std::string& keyPath) const {
    std::optional<std::string> file = valueFile(keyPath);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}
