#include "ripper/version_text.h"

std::string BuildVersion() {
    return DRAVIK_VERSION;
}

std::string VersionLabelText(const std::optional<std::string>& registryVersion) {
    const bool stored = registryVersion && !registryVersion->empty();
    return "Version " + (stored ? *registryVersion : BuildVersion());
}
