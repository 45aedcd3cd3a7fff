#pragma once

#include "profiles/ini_reader.h"

#include <optional>
#include <string>
#include <vector>

// The profiles of one profile file as the choosers show them.
struct ProfileList {
    static constexpr std::size_t kMaxListTitles = 200;

    std::string description;
    std::vector<std::string> titles;
    int defaultProfile = 0; // "DefaultProfile" as read
    // Entry selected at load: for the custom-settings file the combo index DefaultProfile, for
    // list files the 1-based DefaultProfile as a 0-based entry; -1 when out of range.
    int selected = -1;
};

// Reads the profile file of a file index from the tool folder (ending in "/"). Nothing when
// the file has no "Info" section with keys: the choosers then stay as they were. Sections after
// the first are the profiles; a list file shows at most 200 of them.
std::optional<ProfileList> LoadProfileList(CIniReader& reader, const std::string& toolDir,
                                           int fileIndex);

// The entries of the section at a position of the file's section list (0 is the first
// section, normally "Info"): entry 0 is the title, entries 1, 2, ... the command templates.
// Empty when the file has no such section.
std::vector<std::string> SectionValues(const CIniReader& reader, int sectionPosition);
