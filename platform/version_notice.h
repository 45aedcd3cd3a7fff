#pragma once

#include <string>

// The project's licence, as SPDX names it.
inline constexpr const char* kProjectLicence = "GPL-2.0-or-later";

// The project's version, as the build names it.
std::string ProjectVersion();

// What "--version" prints: the program's name and version, the copyright and the licence.
std::string VersionNotice(const std::string& program);

// The copyright and licence lines alone, for the About windows.
std::string LicenceNotice();
