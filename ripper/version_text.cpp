#include "ripper/version_text.h"

#include "platform/format_text.h"
#include "platform/translate.h"

std::string BuildVersion() {
    return DRAVIK_VERSION;
}

std::string VersionLabelText(const std::optional<std::string>& registryVersion) {
    const bool stored = registryVersion && !registryVersion->empty();
    return FormatText(Translate("VersionLabelText", "Version %s").c_str(),
                      (stored ? *registryVersion : BuildVersion()).c_str());
}
