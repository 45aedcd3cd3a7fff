// The profile reader over any file text: the input is written as a profile file and read
// back through every call the converter makes, including the profile list of each file index.
#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"
#include "profiles/device_table.h"
#include "profiles/ini_reader.h"
#include "profiles/profile_list.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every reader query is run over the file, and each count checked against the lists it fills.
void read_everything(CIniReader& reader) {
    std::vector<std::string> names;
    int count = reader.GetSectionNames(names);
    FUZZ_CHECK(count == static_cast<int>(names.size()));
    size_t listed = 0;
    for (const std::string& name : names)
        listed += name.size() + 1;
    // Each name counts one byte more than its length; names "A" and "BC" give 2 + 3 = 5 bytes.
    FUZZ_CHECK(listed <= CIniReader::kMaxListBytes + 1);
    // Only the first 8 sections, and 8 keys in each, are read, which caps the calls made per
    // input.
    for (size_t i = 0; i < names.size() && i < 8; i++) {
        std::vector<std::string> keys, values;
        int entries = reader.GetSectionEntries(names[i], keys, values);
        FUZZ_CHECK(entries == static_cast<int>(keys.size()) && keys.size() == values.size());
        // The result is not checked; the call only has to run without a fault.
        reader.SectionHasKeys(names[i]);
        for (size_t k = 0; k < keys.size() && k < 8; k++)
            FUZZ_CHECK(reader.GetString(names[i], keys[k]).size() <= CIniReader::kMaxValueLength);
        SectionValues(reader, static_cast<int>(i));
    }
    reader.GetString("Info", "DefaultProfile");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_work_folder("profile-reader-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the profile file; the rest is its text.
    int file_index = size ? data[0] % kProfileFileCount : kDevicePsp;
    fs::path path = fuzz_work_folder() / ProfileFileName(file_index);
    {
        // The stream is closed at the end of this block, so the file is complete before the reader
        // opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // An input of 0 or 1 bytes leaves an empty profile file.
        if (size > 1)
            out.write(reinterpret_cast<const char*>(data + 1),
                      static_cast<std::streamsize>(size - 1));
    }
    CIniReader reader;
    // A path the reader refuses ends the input here.
    if (!reader.SetPath(path.string()))
        return 0;
    read_everything(reader);
    std::string folder = fuzz_work_folder().string() + "/";
    if (std::optional<ProfileList> list = LoadProfileList(reader, folder, file_index)) {
        // selected is either -1 or an index into titles.
        FUZZ_CHECK(list->selected >= -1 && list->selected < static_cast<int>(list->titles.size()));
        // The custom settings file is exempt from the title limit.
        if (file_index != kCustomSettingsFile)
            FUZZ_CHECK(list->titles.size() <= ProfileList::kMaxListTitles);
    }
    return 0;
}
