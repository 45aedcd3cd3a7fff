/*
 * Reads and writes the output folder and builds the version label from the per-user registry,
 * falling back to defaults the caller supplies when nothing is stored.
 */
#include "converter/converter_settings.h"

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

OutputFolder ReadOutputFolder(const CRegistry& registry, const std::string& defaultFolder) {
    // A stored empty string is kept as it is, so shown and used both stay empty.
    const std::string shown = registry.DefaultValue(kDestinationKey).value_or(defaultFolder);
    return {shown, WithTrailingSlash(shown)};
}

void SaveOutputFolder(const CRegistry& registry, const std::string& used) {
    if (!used.empty())
        registry.SetDefaultValue(kDestinationKey, used);
}

std::string VersionLabel(const CRegistry& registry, const std::string& buildVersion) {
    const std::string stored = registry.DefaultValue(kVersionKey).value_or("");
    return "V " + (stored.empty() ? buildVersion : stored);
}
