/*
 * Loads a profile file's Info fields and the titles of its later sections into a ProfileList, and
 * returns the values of one section chosen by its position in the file. Both read through a
 * CIniReader; only LoadProfileList calls SetPath, so SectionValues reads whichever file was loaded
 * last.
 */
#include "profiles/profile_list.h"

#include "profiles/device_table.h"

#include <cstdlib>

std::optional<ProfileList> LoadProfileList(CIniReader& reader, const std::string& toolDir,
                                           int fileIndex) {
    reader.SetPath(toolDir + ProfileFileName(fileIndex));
    if (!reader.SectionHasKeys("Info"))
        return std::nullopt;

    ProfileList list;
    list.description = reader.GetString("Info", "Description");
    list.defaultProfile = std::atoi(reader.GetString("Info", "DefaultProfile").c_str());

    std::vector<std::string> names;
    reader.GetSectionNames(names);
    bool custom = fileIndex == kCustomSettingsFile;
    // Position 0 is taken to be Info, so titles start at 1; only list files are capped at
    // kMaxListTitles.
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (!custom && list.titles.size() == ProfileList::kMaxListTitles)
            break;
        list.titles.push_back(reader.GetString(names[i], "Title"));
    }

    int count = static_cast<int>(list.titles.size());
    // Example: DefaultProfile=3 selects entry 2 in a list file, or -1 when it has only 2 titles;
    // the custom-settings file uses 3 as it is.
    int entry = custom ? list.defaultProfile : list.defaultProfile - 1;
    list.selected = entry >= 0 && entry < count ? entry : -1;
    return list;
}

std::vector<std::string> SectionValues(const CIniReader& reader, int sectionPosition) {
    std::vector<std::string> names;
    reader.GetSectionNames(names);
    std::vector<std::string> keys;
    std::vector<std::string> values;
    if (sectionPosition >= 0 && sectionPosition < static_cast<int>(names.size()))
        reader.GetSectionEntries(names[sectionPosition], keys, values);
    return values;
}
