/*
 * Drives ProfileChooser against profile files written into an app folder under HOME, each with an
 * Info section and one section per title. Selecting a device loads that device's file, and the
 * chooser then reports its titles, default selection and description, along with which controls
 * show and where the description sits. Choosing a 3GP type reloads the list from that type's file
 * and changes the output extension. A device whose file is missing keeps the titles already
 * loaded, and selections outside the entries are ignored.
 */
#include "converter/profile_chooser.h"
#include "converter/progress_text.h"
#include "profiles/device_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class ProfileChooserTest : public testing::Test {
protected:
    ProfileChooserTest() { std::filesystem::create_directories(toolDir); }
    // Writes an Info section naming the file and its default profile, then one section per
    // character: "xyz" gives [px], [py] and [pz], titled x, y and z.
    void Write(const std::string& name, const std::string& titles, int defaultProfile = 1) {
        std::string text = "[Info]\nDescription=" + name +
                           "\nDefaultProfile=" + std::to_string(defaultProfile) + "\n";
        for (char title : titles)
            text += std::string("[p") + title + "]\nTitle=" + title + "\n";
        std::ofstream(toolDir + name) << text;
    }

    // toolDir and reader are declared before chooser, so both are built by the time chooser is
    // given them.
    std::string toolDir = std::string(std::getenv("HOME")) + "/app/";
    CIniReader reader;
    ProfileChooser chooser{reader, toolDir};
};

TEST_F(ProfileChooserTest, DevicesShowTheirChoosers) {
    Write("iPod_Profile.ini", "abc", 2);
    Write("PSP_Profile.ini", "xyz", 2);
    Write("3GP_AMR_Profile.ini", "m");

    chooser.SelectDevice(kDeviceIpod);
    EXPECT_EQ(chooser.CustomTitles(), (std::vector<std::string>{"a", "b", "c"}));
    // With DefaultProfile=2 the custom selection reads 2, while the PSP list below reads 1.
    EXPECT_EQ(chooser.CustomSelection(), 2);
    DeviceControls ipod = chooser.Controls();
    EXPECT_TRUE(ipod.customSettings);
    EXPECT_FALSE(ipod.profileList);

    chooser.SelectDevice(kDevicePsp);
    EXPECT_EQ(chooser.ListTitles(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(chooser.ListSelection(), 1);
    EXPECT_EQ(chooser.Description(), "PSP_Profile.ini");
    DeviceControls psp = chooser.Controls();
    EXPECT_FALSE(psp.customSettings);
    EXPECT_TRUE(psp.profileList);
    EXPECT_FALSE(psp.type3gp);
    EXPECT_EQ(psp.description, (ControlRect{400, 78, 390, 60}));

    chooser.SelectDevice(kDevice3gp);
    EXPECT_TRUE(chooser.Controls().type3gp);
    EXPECT_EQ(chooser.Controls().description, (ControlRect{400, 100, 390, 38}));
    EXPECT_EQ(chooser.ListTitles(), std::vector<std::string>{"m"});
}

TEST_F(ProfileChooserTest, MissingFileKeepsThePreviousDevicesTitles) {
    Write("PSP_Profile.ini", "xy");
    // The file is removed in case an earlier run left one, so Xbox has no file at all.
    std::filesystem::remove(toolDir + "Xbox_Profile.ini");
    chooser.SelectDevice(kDevicePsp);
    chooser.SelectDevice(kDeviceXbox);
    EXPECT_EQ(chooser.Device(), kDeviceXbox);
    EXPECT_EQ(chooser.ListTitles(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(ProfileChooserTest, ThreeGpTypeChangeReloadsAndRenamesTheOutput) {
    Write("3GP_AMR_Profile.ini", "a");
    Write("3GP2_AAC_Profile.ini", "bc");
    chooser.SelectDevice(kDevice3gp);
    SourceItem item;
    item.outputName = "clip";
    EXPECT_EQ(OutputText(item, chooser.Device(), chooser.Type3gp(), 0), "clip.3gp");
    chooser.Select3gpType(kType3gp2Aac);
    EXPECT_EQ(chooser.ListTitles(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(OutputText(item, chooser.Device(), chooser.Type3gp(), 0), "clip.3g2");
}

TEST_F(ProfileChooserTest, ClicksOutsideTheEntriesChangeNothing) {
    Write("PSP_Profile.ini", "xyz");
    chooser.SelectDevice(kDevicePsp);
    chooser.SetListSelection(2);
    // 3 is one past the last of three entries and -1 is none; both leave entry 2 selected.
    chooser.SetListSelection(3);
    chooser.SetListSelection(-1);
    EXPECT_EQ(chooser.ListSelection(), 2);
}

} // namespace
