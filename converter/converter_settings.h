// The converter's settings in the per-user registry: the output folder, the version text and
// the skin file.
#pragma once

#include "platform/registry.h"

#include <string>

inline constexpr const char* kDestinationKey = "Software\\Ostrova\\destination";
inline constexpr const char* kVersionKey = "Software\\Ostrova\\Version";
inline constexpr const char* kSkinIniKey = "Software\\Ostrova\\SkinIni";

// `folder` with a "/" at its end; an empty folder stays empty.
std::string WithTrailingSlash(std::string folder);

// The stored output folder as it is shown and as it is used (with a trailing "/"); the
// default when none is stored. No length limit: a long path is kept whole.
struct OutputFolder {
    std::string shown;
    std::string used;
};
OutputFolder ReadOutputFolder(const CRegistry& registry, const std::string& defaultFolder);
// Saves the folder the output goes to; an empty folder is not saved.
void SaveOutputFolder(const CRegistry& registry, const std::string& used);

// "V <version>": the stored version text, or the program's own when none is stored.
std::string VersionLabel(const CRegistry& registry, const std::string& buildVersion);
