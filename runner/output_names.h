#pragma once

#include "profiles/command_line.h"
#include "profiles/source_item.h"

#include <functional>
#include <string>
#include <vector>

// The Output column: the name of the file the device's pipeline makes last.
std::string OutputText(const SourceItem& item, int device, int type3gp, int listPosition);

// The files of the output folder (ending in "/") that a command's arguments name, other than
// the item's own source and intermediate files.
std::vector<std::string> FilesInOutputFolder(const CommandArgs& command,
                                             const std::string& outputDir, const SourceItem& item);

// All files of the output folder that an item's commands would name.
using NamedFiles = std::function<std::vector<std::string>(const SourceItem&)>;

// Gives the item names under which none of the files its commands name exists yet and every
// name fits the folder's name limit: the output name moves to "TITLE_2", "TITLE_3", ... (the
// title cut shorter where a name would be too long), or, when `numbered` (PSP movies), the
// movie number moves on. A name `taken` says yes to counts as an existing file. False when no
// such name was found.
using TakenName = std::function<bool(const std::string&)>;
bool ChooseFreeOutputName(SourceItem& item, bool numbered, const std::string& outputDir,
                          const NamedFiles& named, const TakenName& taken = {});

// The longest file name the folder takes, in bytes.
std::size_t MaxFileNameLength(const std::string& folder);
