// The per-user base folders of the XDG layout.
#pragma once

#include <string>

// $XDG_CONFIG_HOME, or $HOME/.config; no trailing "/".
std::string UserConfigFolder();

// $XDG_CACHE_HOME, or $HOME/.cache; no trailing "/".
std::string UserCacheFolder();

// $XDG_DATA_HOME, or $HOME/.local/share; no trailing "/".
std::string UserDataFolder();
