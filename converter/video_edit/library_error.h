#pragma once

#include <string>

// The media library's text for an error code.
std::string LibraryErrorText(int code);
