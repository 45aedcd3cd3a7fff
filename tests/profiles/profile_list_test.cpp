/*
 * Checks how profile files become the list a user picks from. ProfileFileIndex and ProfileFileName
 * map devices and types to files. LoadProfileList reads a file from a tool folder into a
 * description, one title per section after the first, and a selected index. SectionValues returns
 * a section's values by its position. The files are written with WriteIniFile into the folder that
 * ToolDir returns.
 */
#include "profiles/device_table.h"
#include "profiles/profile_list.h"
#include "tests/profiles/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Writes an empty file only to learn which folder WriteIniFile uses, and returns that folder with
// a trailing slash.
std::string ToolDir() {
    return std::filesystem::path(WriteIniFile("probe", "")).parent_path().string() + "/";
}

std::string ThreeProfiles(int defaultProfile) {
    return "[Info]\nDescription=Three\nDefaultProfile=" + std::to_string(defaultProfile) +
           "\n[a]\nTitle=A\n[b]\nTitle=B\n[c]\nTitle=C\n";
}

// The 3GP device takes its file from the type, so its types map to files 2 up to 4. A device
// outside the table gives -1.
TEST(DeviceTable, MapsDevicesAndTypesToFiles) {
    EXPECT_EQ(ProfileFileIndex(kDeviceIpod, 0), 0);
    EXPECT_EQ(ProfileFileIndex(kDevicePsp, 2), 1);
    EXPECT_EQ(ProfileFileIndex(kDevice3gp, kType3gpAmr), 2);
    EXPECT_EQ(ProfileFileIndex(kDevice3gp, kType3gp2Aac), 4);
    EXPECT_EQ(ProfileFileIndex(kDeviceXbox, 1), 5);
    EXPECT_EQ(ProfileFileIndex(kDevicePmp, 1), 7);
    EXPECT_EQ(ProfileFileIndex(6, 0), -1);
    EXPECT_STREQ(ProfileFileName(4), "3GP2_AAC_Profile.ini");
    EXPECT_STREQ(ProfileFileName(6), "PPC_Profile.ini");
}

// For the PSP file DefaultProfile is read one-based, so 2 selects the second title, B, at index 1.
TEST(ProfileList, ListDeviceSelectsTheOneBasedDefault) {
    WriteIniFile("PSP_Profile.ini", ThreeProfiles(2));
    CIniReader reader;
    auto list = LoadProfileList(reader, ToolDir(), kDevicePsp);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->description, "Three");
    EXPECT_EQ(list->titles, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list->selected, 1);
}

// For kDeviceIpod, DefaultProfile is read zero-based, so 2 selects C.
TEST(ProfileList, CustomDeviceSelectsTheZeroBasedDefault) {
    WriteIniFile("iPod_Profile.ini", ThreeProfiles(2));
    CIniReader reader;
    auto list = LoadProfileList(reader, ToolDir(), kDeviceIpod);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selected, 2);
}

// Index 5 loads the Xbox file just written. With three profiles read one-based, 0 and 4 fall
// outside 1 to 3, and text or a negative number selects nothing either; the list itself still
// loads.
TEST(ProfileList, DefaultOutOfRangeOrNotANumberSelectsNothing) {
    CIniReader reader;
    for (const char* value : {"0", "4", "abc", "-1"}) {
        WriteIniFile("Xbox_Profile.ini", "[Info]\nDefaultProfile=" + std::string(value) +
                                             "\n[a]\nTitle=A\n[b]\nTitle=B\n[c]\nTitle=C\n");
        auto list = LoadProfileList(reader, ToolDir(), 5);
        ASSERT_TRUE(list) << value;
        EXPECT_EQ(list->selected, -1) << value;
    }
}

// Loading needs an Info section that has keys. An empty file, an Info with no keys and a missing
// file all give no list.
TEST(ProfileList, FileWithoutInfoLoadsNothing) {
    CIniReader reader;
    WriteIniFile("PPC_Profile.ini", "");
    EXPECT_FALSE(LoadProfileList(reader, ToolDir(), 6));
    WriteIniFile("PPC_Profile.ini", "[Info]\n[a]\nTitle=A\n");
    EXPECT_FALSE(LoadProfileList(reader, ToolDir(), 6));
    std::filesystem::remove(ToolDir() + "PMP_Profile.ini");
    EXPECT_FALSE(LoadProfileList(reader, ToolDir(), 7));
}

// The first section is taken as the header whatever its name. "First" and its title are therefore
// lost, and "Info", coming second, becomes a profile with an empty title.
TEST(ProfileList, FirstSectionIsSkippedWhateverItsName) {
    CIniReader reader;
    WriteIniFile("3GP_AAC_Profile.ini",
                 "[First]\nTitle=lost\n[Info]\nDescription=late\n[b]\nTitle=B\n");
    auto list = LoadProfileList(reader, ToolDir(), 3);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->titles, (std::vector<std::string>{"", "B"})); // "Info" itself has no title
}

// With 250 profiles, the PSP list stops at 200 titles while the iPod list keeps all 250.
TEST(ProfileList, ListHoldsAtMostTwoHundredTitles) {
    std::string text = "[Info]\nDefaultProfile=1\n";
    for (int i = 0; i < 250; ++i)
        text += "[p" + std::to_string(i) + "]\nTitle=T" + std::to_string(i) + "\n";
    WriteIniFile("PSP_Profile.ini", text);
    WriteIniFile("iPod_Profile.ini", text);
    CIniReader reader;
    EXPECT_EQ(LoadProfileList(reader, ToolDir(), kDevicePsp)->titles.size(), 200u);
    EXPECT_EQ(LoadProfileList(reader, ToolDir(), kDeviceIpod)->titles.size(), 250u);
}

// Position counts sections from 0 in file order. Values come in line order, keyless lines
// included, and a position past the last section gives an empty vector.
TEST(ProfileList, SectionValuesAreTakenByPosition) {
    CIniReader reader;
    reader.SetPath(WriteIniFile("pos.ini", "[Info]\nDescription=d\n"
                                           "[p]\nTitle=T\nOne=a=b c\nno equals here\n"));
    EXPECT_EQ(SectionValues(reader, 1), (std::vector<std::string>{"T", "a=b c", "no equals here"}));
    EXPECT_EQ(SectionValues(reader, 0), (std::vector<std::string>{"d"}));
    EXPECT_TRUE(SectionValues(reader, 2).empty());
}

} // namespace
