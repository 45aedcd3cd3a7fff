#pragma once

#include "platform/program_folder.h"

#include <string>

// The program folder with the read-only data that comes with pellox (help/, app/): the
// "share/pellox/" folder beside the program's folder, as in the build tree and an install.
std::string ProgramFolder();

// The per-user tool folder, $XDG_DATA_HOME/pellox/app/ (ending in "/"): the profile files that
// users may edit and "log.txt". Shipped profile files it lacks are copied in from
// `shippedFolder`, and a record keeps what each copy held: a copy the user has not changed is
// replaced when the shipped file changes (so fixes reach users); one the user edited is kept.
std::string PrepareToolFolder(const std::string& shippedFolder);
