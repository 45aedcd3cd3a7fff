#pragma once

#include <string>

// Deletes a file the pipelines made; a missing file or an empty path is no error.
void DeleteFile(const std::string& path);
