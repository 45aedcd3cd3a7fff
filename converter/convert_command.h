#pragma once

#include <ostream>
#include <string>
#include <vector>

// pellox --convert FILE... --device D [--type T] [--profile N] --out FOLDER
// pellox --list-profiles --device D [--type T]
//
// Converts files without the window through the same queue, printing each item's progress.
// D is a device number (0 .. 5) or name (ipod, psp, 3gp, xbox, ppc, pmp); T the 3GP type (0 AMR,
// 1 AAC, 2 3GP2 AAC); N the profile's position in the device's list, from 1 (default: the
// file's DefaultProfile). `toolDir` holds the profile files. Returns the exit status.
int RunConvertCommand(const std::vector<std::string>& args, const std::string& toolDir,
                      const std::vector<std::string>& programFolders, std::ostream& out,
                      std::ostream& err);

// The usage text of the command line.
const char* ConvertUsage();

// True when the arguments ask for the command-line mode.
bool IsConvertCommand(const std::vector<std::string>& args);
