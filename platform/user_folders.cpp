#include "platform/user_folders.h"

#include <cstdlib>

namespace {

// The XDG rule: a set, absolute variable wins; otherwise the fallback under $HOME.
std::string xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + underHome;
}

} // namespace

std::string UserConfigFolder() {
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string UserCacheFolder() {
    return xdgFolder("XDG_CACHE_HOME", "/.cache");
}

std::string UserDataFolder() {
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}
