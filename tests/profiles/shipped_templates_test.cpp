// Every command of every shipped profile file keeps each word its author wrote when it is
// filled, for a plain item, a two-pass (RealMedia) item and an item of unknown length: only a
// "-ss" or "-t" before a blank $START or $LENGTH may go.
#include "profiles/command_template.h"
#include "profiles/device_table.h"
#include "profiles/profile_list.h"

#include <gtest/gtest.h>

namespace {

// Files up to kDevicePsp share their device's number. Files 2 to 4 all belong to kDevice3gp, and
// each later file maps to the device two below its index.
int DeviceOfFile(int fileIndex) {
    if (fileIndex <= kDevicePsp)
        return fileIndex;
    return fileIndex <= 4 ? kDevice3gp : fileIndex - 2;
}

// The template's words that must reach the command, in order.
std::vector<std::string> KeptWords(const std::string& commandTemplate, bool blankTimes) {
    // A word holding a variable changes once it is filled, so only plain words can be matched.
    // When the times are blank, a "-ss" or "-t" directly before $START or $LENGTH is excused as
    // well.
    std::vector<std::string> words = SplitCommandLine(commandTemplate);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        bool timeOption = words[i] == "-ss" || words[i] == "-t";
        bool beforeTime =
            i + 1 < words.size() && (words[i + 1] == "$START" || words[i + 1] == "$LENGTH");
        if (words[i].find('$') == std::string::npos && !(blankTimes && timeOption && beforeTime))
            kept.push_back(words[i]);
    }
    return kept;
}

// A greedy in-order match: it is true when each word of part appears in whole in the same order,
// with other arguments allowed in between.
bool IsSubsequence(const std::vector<std::string>& part, const CommandArgs& whole) {
    std::size_t at = 0;
    for (const std::string& arg : whole)
        if (at < part.size() && arg == part[at])
            ++at;
    return at == part.size();
}

// An endSeconds of 0 makes the length unknown, and twoPass sets needsIntermediate; either one
// blanks the times.
struct ItemKind {
    const char* name;
    bool twoPass;
    double endSeconds;
};

TEST(ShippedTemplates, KeepEveryWordTheAuthorWrote) {
    const ItemKind kinds[] = {
        {"plain", false, 61.5}, {"two-pass", true, 61.5}, {"unknown length", false, 0}};
    int commands = 0;
    for (int file = 0; file < kProfileFileCount; ++file) {
        CIniReader reader;
        ASSERT_TRUE(reader.SetPath(std::string(SHIPPED_PROFILES_DIR) + ProfileFileName(file)));
        std::vector<std::string> names;
        reader.GetSectionNames(names);
        // Position 0 is the header section, so profiles start at 1 and their zero-based list
        // position is position − 1. Value 0 of each profile is its title, so commands start at
        // value 1.
        for (int position = 1; position < static_cast<int>(names.size()); ++position) {
            std::vector<std::string> values = SectionValues(reader, position);
            for (std::size_t v = 1; v < values.size(); ++v) {
                ++commands;
                for (const ItemKind& kind : kinds) {
                    SourceItem item;
                    item.sourcePath = "/v/clip.avi";
                    item.outputName = item.title = "clip";
                    item.endSeconds = kind.endSeconds;
                    item.needsIntermediate = kind.twoPass;
                    item.intermediatePath = "/app/_1.avi";
                    ExpansionContext context{"/out/", DeviceOfFile(file), position - 1, {}};
                    // The custom-settings file is filled with the default settings, because its
                    // templates also hold setting variables.
                    CommandArgs args = file == kCustomSettingsFile
                                           ? FillCustomCommand(values[v], item, context,
                                                               CustomSettings::Defaults())
                                           : ExpandCommand(values[v], item, context);
                    bool blankTimes = kind.twoPass || kind.endSeconds == 0;
                    EXPECT_TRUE(IsSubsequence(KeptWords(values[v], blankTimes), args))
                        << ProfileFileName(file) << " [" << names[position] << "] " << kind.name
                        << ": " << JoinCommandLine(args);
                }
            }
        }
    }
    // More than 50 commands shows that the shipped files were found and read.
    EXPECT_GT(commands, 50);
}

} // namespace
