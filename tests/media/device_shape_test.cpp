// pellox's PSP, iPod and Xbox profiles keep the shape of sources whose pixels are not square:
// the picture inside the bands, times the stored pixel aspect, shows as the source does; the
// whole frame is flagged with the shape its device shows it at (a TV's 4:3 for the Xbox); the
// PSP's thumbnail shows the picture letterboxed in square pixels.
#include "converter/conversion_queue.h"
#include "profiles/custom_settings.h"
#include "profiles/device_table.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"
#include "tests/support/media_probe.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct Source {
    const char* name;
    const char* file;
    double shape; // as displayed
};

const Source kSources[] = {
    {"DvStylePal", "pal-16x11.avi", 20.0 / 11},
    {"AnamorphicH264", "h264-1440x1080.mp4", 16.0 / 9},
    {"SquareHd", "square-1280x720.mp4", 16.0 / 9},
};

struct Profile {
    const char* name;
    int device;
    int position;        // in the profile list, or the iPod's "Profile setting"
    int aspect;          // the iPod's "Video Aspect" entry, -1: not used
    double frameDisplay; // the whole frame's display shape, 0: square pixels
};

const Profile kProfiles[] = {
    {"Psp320x240", kDevicePsp, 0, -1, 0},
    {"Psp480x272", kDevicePsp, 12, -1, 0},
    {"PspAvc368x208", kDevicePsp, 18, -1, 0},
    {"IpodCustom4x3", kDeviceIpod, 0, 0, 4.0 / 3},
    {"IpodCustom16x9", kDeviceIpod, 0, 1, 16.0 / 9},
    {"IpodMpeg4", kDeviceIpod, 1, -1, 0},
    {"Xbox352x240", kDeviceXbox, 0, -1, 4.0 / 3},
    {"Xbox720x480", kDeviceXbox, 2, -1, 4.0 / 3},
};

constexpr int kAspectSetting = 4; // "$ASPECT" among the custom settings

class DeviceShape : public testing::TestWithParam<Source>, public SessionFixture {
protected:
    DeviceShape() { UseShippedProfilesAndPrograms(session); }
};

void ExpectShape(const std::string& path, double shape, double frameDisplay) {
    SCOPED_TRACE(path);
    ActivePicture picture = measureActivePicture(path);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_TRUE(picture.edgesWhite) << "the whole picture, none of it cut";
    EXPECT_NEAR(picture.displayShape() / shape, 1.0, 0.03)
        << picture.width << "x" << picture.height << " at " << picture.sampleAspect;
    double pixel = picture.sampleAspect > 0 ? picture.sampleAspect : 1.0;
    double display = frameDisplay > 0
                         ? frameDisplay
                         : static_cast<double>(picture.frameWidth) / picture.frameHeight;
    EXPECT_NEAR(picture.frameWidth * pixel / picture.frameHeight / display, 1.0, 0.01);
}

TEST_P(DeviceShape, ProfilesKeepTheSourcesShape) {
    const Source& source = GetParam();
    for (const Profile& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        session.items.clear();
        session.outputDir = Folder(std::string(source.name) + "-" + profile.name);
        SourceItem& item = AddItem(profile.name);
        item.sourcePath = DRAVIK_TEST_MEDIA_DIR "/" + std::string(source.file);
        item.beginSeconds = 0;
        item.endSeconds = 1;
        host.choices.device = profile.device;
        host.choices.listPosition = profile.position;
        host.choices.custom = CustomSettings::Defaults();
        host.choices.custom.profile = profile.position;
        if (profile.aspect >= 0)
            host.choices.custom.choice[kAspectSetting] = profile.aspect;
        ConversionQueue queue(session);
        queue.ConvertQueue();
        ASSERT_EQ(session.items[0].finished, 1) << session.items[0].failureReason;
        int outputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(session.outputDir)) {
            std::string path = entry.path().string();
            ++outputs;
            if (entry.path().extension() == ".THM") {
                ActivePicture thumbnail = measureActivePicture(path);
                EXPECT_EQ(thumbnail.frameWidth, 160);
                EXPECT_EQ(thumbnail.frameHeight, 120);
                ExpectShape(path, source.shape, 0);
            } else {
                ExpectShape(path, source.shape, profile.frameDisplay);
            }
        }
        EXPECT_EQ(outputs, profile.device == kDevicePsp ? 2 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, DeviceShape, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
