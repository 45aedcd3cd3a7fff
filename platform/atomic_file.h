// Writing a whole file so that readers see either the old or the new contents, never a part.
#pragma once

#include <string>
#include <string_view>

// Writes `contents` to a temporary file beside `path`, then renames it over `path`.
// Returns false (leaving `path` as it was) when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view contents);
