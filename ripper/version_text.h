// The text of the main window's version label.
#pragma once

#include <optional>
#include <string>

// The registry key whose default value holds the installed version.
inline constexpr const char* kVersionRegistryKey = "Software\\Quarnel\\General\\Version";

// The program's own version, as the build names it.
std::string BuildVersion();

// "Version <text>": the registry's text when it holds one, the build's version otherwise.
std::string VersionLabelText(const std::optional<std::string>& registryVersion);
