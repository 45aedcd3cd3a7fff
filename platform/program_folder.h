// Where a program finds the read-only data it ships with (help pages, pictures, profiles).
#pragma once

#include <string>

// The folder of the running program file, ending in "/".
std::string ExecutableFolder();

// The "share/<program>/" folder beside the program's folder, ending in "/": the staged data
// of the build tree (programs in build/<folder>/) and of an install (<prefix>/bin/).
std::string ProgramDataFolder(const std::string& program);

// The program's help page, "help/help.html" in its data folder; the window's Help button opens
// it and "--help" names it.
std::string HelpPagePath(const std::string& program);
