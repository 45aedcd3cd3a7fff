/*
 * Exercises DeviceChoices, which holds the current device, 3GP type, list position and custom
 * settings over a ProfileChooser and tells a listener after each change. The fixture writes five
 * small profile files into a folder under HOME, each naming itself in Description and titling its
 * profiles by file name and index. It then resets the choices and clears what the listener heard
 * while starting. The tests check the starting state, which calls report a change and which are
 * refused, and that converting locks every selection.
 */
#include "converter/device_choices.h"
#include "converter/source_items.h"
#include "profiles/device_table.h"
#include "runner/output_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class DeviceChoicesTest : public testing::Test {
protected:
    // Reset runs after the listener is set, so start-up fills the choosers; heard is then cleared
    // so each test counts only its own changes.
    DeviceChoicesTest() {
        std::filesystem::create_directories(toolDir);
        // The PSP gets 20 profiles so that entry 16 exists; the 3GP2 file's DefaultProfile=2
        // becomes listPosition 1 once that type is chosen, and the iPod's 1 becomes custom.profile
        // 1.
        Write("iPod_Profile.ini", 3, 1);
        Write("PSP_Profile.ini", 20, 1);
        Write("3GP_AMR_Profile.ini", 2, 1);
        Write("3GP2_AAC_Profile.ini", 2, 2);
        Write("Xbox_Profile.ini", 2, 1);
        choices.SetChangeListener([this](const ConversionChoices& now) { heard.push_back(now); });
        choices.Reset();
        heard.clear();
    }
    void Write(const std::string& name, int profiles, int defaultProfile) {
        std::ofstream file(toolDir + name);
        file << "[Info]\nDescription=" << name << "\nDefaultProfile=" << defaultProfile << "\n";
        for (int i = 0; i < profiles; ++i)
            file << "[profile" << i << "]\nTitle=" << name << " " << i << "\n";
    }
    std::string Output(const ConversionChoices& now) const {
        return OutputText(item, now.device, now.type3gp, now.listPosition);
    }

    // Requires HOME to be set; the same folder is rewritten for every test.
    std::string toolDir = std::string(std::getenv("HOME")) + "/device-choices/";
    CIniReader reader;
    ProfileChooser chooser{reader, toolDir};
    DeviceChoices choices{chooser};
    std::vector<ConversionChoices> heard;
    SourceItem item = NewSourceItem("/films/clip.avi", 60, 12345);
};

TEST_F(DeviceChoicesTest, StartsOnThePspWithItsDefaultProfileAndTheIpodsDefaults) {
    const ConversionChoices now = choices.Current();
    EXPECT_EQ(now.device, kDevicePsp);
    EXPECT_EQ(now.type3gp, kType3gpAmr);
    EXPECT_EQ(now.listPosition, 0);
    EXPECT_EQ(now.custom.choice, CustomSettings::Defaults().choice);
    EXPECT_EQ(now.custom.profile, 1) << "the iPod file's DefaultProfile counts from 0";
    EXPECT_EQ(chooser.CustomTitles().size(), 3u) << "the iPod's chooser is filled at start-up";
    EXPECT_EQ(chooser.ListTitles().size(), 20u);
}

// The Output column follows every change the listener hears.
TEST_F(DeviceChoicesTest, ListenerHearsEachChangeThatAltersTheOutputName) {
    EXPECT_EQ(Output(choices.Current()), "M4V12345.MP4");
    ASSERT_TRUE(choices.SelectListEntry(16));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(Output(heard.back()), "MAQ12345.MP4");

    ASSERT_TRUE(choices.SelectDevice(kDevice3gp));
    EXPECT_EQ(Output(heard.back()), "clip.3gp");
    ASSERT_TRUE(choices.Select3gpType(kType3gp2Aac));
    EXPECT_EQ(heard.back().type3gp, kType3gp2Aac);
    EXPECT_EQ(heard.back().listPosition, 1) << "the 3GP2 file's own default";
    EXPECT_EQ(Output(heard.back()), "clip.3g2");
    EXPECT_EQ(heard.size(), 3u);

    // What changes nothing is not heard: the same device, a click beside the entries.
    EXPECT_FALSE(choices.SelectDevice(kDevice3gp));
    // The 3GP2 list has only two entries, so entry 7 is refused, and kDeviceCount is one past the
    // last device.
    EXPECT_FALSE(choices.SelectListEntry(7));
    EXPECT_FALSE(choices.SelectDevice(kDeviceCount));
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(DeviceChoicesTest, ThreeGpTypeOnlyChangesOnTheThreeGpDevice) {
    // On the PSP the type is refused and the PSP's 20 titles stay loaded.
    EXPECT_FALSE(choices.Select3gpType(kType3gp2Aac));
    EXPECT_EQ(chooser.ListTitles().size(), 20u) << "the PSP's list stays";
    EXPECT_TRUE(heard.empty());
}

TEST_F(DeviceChoicesTest, IpodSettingsAndProfileReachTheConversion) {
    ASSERT_TRUE(choices.SelectDevice(kDeviceIpod));
    EXPECT_TRUE(choices.SelectCustomProfile(2));
    // Setting 1 takes value 0 but not 99, and kSettingCount is one past the last setting index, so
    // both of the latter calls fail.
    EXPECT_TRUE(choices.SelectSetting(1, 0));
    EXPECT_FALSE(choices.SelectSetting(1, 99));
    EXPECT_FALSE(choices.SelectSetting(kSettingCount, 0));
    const ConversionChoices now = choices.Current();
    EXPECT_EQ(now.device, kDeviceIpod);
    EXPECT_EQ(now.custom.profile, 2);
    EXPECT_EQ(now.custom.choice[1], 0);
}

TEST_F(DeviceChoicesTest, NothingChangesWhileConverting) {
    const ConversionChoices before = choices.Current();
    // While converting, every select call returns false and nothing is heard; once converting is
    // switched off, the same device change goes through.
    choices.SetConverting(true);
    EXPECT_FALSE(choices.SelectDevice(kDeviceXbox));
    EXPECT_FALSE(choices.SelectListEntry(3));
    EXPECT_FALSE(choices.SelectSetting(0, 0));
    EXPECT_FALSE(choices.SelectCustomProfile(1));
    EXPECT_EQ(choices.Current().device, before.device);
    EXPECT_EQ(choices.Current().listPosition, before.listPosition);
    EXPECT_EQ(choices.Current().custom.choice, before.custom.choice);
    EXPECT_TRUE(heard.empty());
    choices.SetConverting(false);
    EXPECT_TRUE(choices.SelectDevice(kDeviceXbox));
}

} // namespace
