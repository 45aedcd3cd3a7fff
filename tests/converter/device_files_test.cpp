// Every device's default profile and every H.264 profile converts the kinds of files users
// have (25 fps Windows Media, 60 fps, 4:2:2 MJPEG, pictures without sound, a 10.01 s MPEG
// program stream, 1080p H.264); each output is read back and must be one the device plays: its
// picture rate, size, pixel format, H.264 profile and level, bitrate over any second, sound
// where the device needs it, and length. A sound-only source is refused before any step.
#include "converter/conversion_queue.h"
#include "converter/media_duration.h"
#include "profiles/device_table.h"
#include "profiles/profile_list.h"
#include "runner/output_names.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"
#include "tests/support/media_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;
using testsupport::MediaInfo;
using testsupport::StreamInfo;
using testsupport::StreamKind;

struct Profile {
    int device;
    int type3gp;
    int position; // 0-based entry of the profile list, or the iPod's "Profile setting"
    std::string name;
    std::string command; // the step that codes the movie
};

struct Source {
    const char* clip;
    double rate; // the source's pictures per second
};

// The bounds each device plays (a player's own limits, not the program's table).
struct Bounds {
    double fps;
    int width, height;
    bool soundRequired;
};
const Bounds kBounds[kDeviceCount] = {
    {30, 640, 480, false}, {30, 720, 480, true},  {30, 352, 288, false},
    {30, 720, 576, false}, {30, 640, 480, false}, {30, 720, 480, true},
};

// The largest bitrate (kbit/s) of the levels the profiles name.
int LevelKbps(const std::string& codec, int level) {
    if (codec == "libx264")
        return level == 13 ? 768 : level == 30 ? 10000 : 0;
    if (codec == "h263")
        return 64;
    if (codec == "mpeg4")
        return level == 2 ? 128 : level == 3 ? 384 : level == 4 ? 4000 : 0;
    return 0;
}

std::string Option(const std::string& command, const std::string& name) {
    std::smatch match;
    return std::regex_search(command, match, std::regex(" " + name + " ([^ ]+)")) ? match[1].str()
                                                                                  : std::string();
}

double Rate(const std::string& text) {
    if (text.empty())
        return 0;
    auto slash = text.find('/');
    return slash == std::string::npos
               ? std::stod(text)
               : std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
}

double PictureCount(const std::string& path) {
    return static_cast<double>(testsupport::readFrameIndices(path, 100000).size());
}

int DeviceOfFile(int fileIndex) {
    return fileIndex <= kDevicePsp ? fileIndex : fileIndex <= 4 ? kDevice3gp : fileIndex - 2;
}

std::vector<std::string> Values(int fileIndex, int section) {
    CIniReader reader;
    reader.SetPath(std::string(DRAVIK_SOURCE_DIR "/resources/pellox/app/") +
                   ProfileFileName(fileIndex));
    return SectionValues(reader, section);
}

std::string CodingCommand(const std::vector<std::string>& values) {
    auto coding = std::find_if(values.begin() + 1, values.end(), [](const std::string& v) {
        return v.find("-vcodec") != std::string::npos || v.find("$VCODEC") != std::string::npos;
    });
    return coding == values.end() ? std::string() : *coding;
}

// Each device's default profile (the 3GP device's first type), and every H.264 profile.
std::vector<Profile> TestedProfiles() {
    std::vector<Profile> profiles;
    for (int file : {0, 1, 2, 5, 6, 7}) {
        CIniReader reader;
        reader.SetPath(std::string(DRAVIK_SOURCE_DIR "/resources/pellox/app/") +
                       ProfileFileName(file));
        int defaultProfile = std::atoi(reader.GetString("Info", "DefaultProfile").c_str());
        std::vector<std::string> names;
        reader.GetSectionNames(names);
        for (int section = 1; section < static_cast<int>(names.size()); ++section) {
            std::string command = CodingCommand(Values(file, section));
            int position = section - 1;
            bool isDefault = file == kCustomSettingsFile ? position == defaultProfile
                                                         : section == defaultProfile;
            if (!isDefault && command.find("libx264") == std::string::npos)
                continue;
            if (file == kCustomSettingsFile && position == 0) // the setting boxes' defaults
                command = "-vcodec libx264 -vlevel 13 -s 320x240";
            std::string name = ProfileFileName(file);
            profiles.push_back(
                {DeviceOfFile(file), file >= 2 && file <= 4 ? file - 2 : 0, position,
                 name.substr(0, name.find("_Profile")) + "_" + std::to_string(section), command});
        }
    }
    return profiles;
}

const Source kSources[] = {
    {"wmv2-wmav2.wmv", 25},
    {"mpeg4-60fps.mp4", 60},
    {"mjpeg-422.mov", 25},
    {"no-audio.mpg", 30000.0 / 1001},
    {"mpeg-ps-10.01s.mpg", 30000.0 / 1001},
    {"h264-1080p.mp4", 25},
};

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << profile.name;
}

class DeviceFiles : public testing::TestWithParam<Profile>, public SessionFixture {
protected:
    DeviceFiles() {
        UseShippedProfilesAndPrograms(session);
        const Profile& p = GetParam();
        host.choices.device = p.device;
        host.choices.type3gp = p.type3gp;
        host.choices.listPosition = p.position;
        host.choices.custom.profile = p.position;
    }

    // Converts the clip whole, as added to the list; the item.
    const SourceItem& Convert(const std::string& clip) {
        session.items.clear();
        SourceItem& item = AddItem(fs::path(clip).stem().string());
        item.sourcePath = std::string(DRAVIK_TEST_MEDIA_DIR "/") + clip;
        item.endSeconds = MediaDuration(item.sourcePath);
        ConversionQueue queue(session);
        queue.ConvertQueue();
        return session.items[0];
    }
};

TEST_P(DeviceFiles, EveryOutputIsOneTheDevicePlays) {
    const Profile& p = GetParam();
    const Bounds& bounds = kBounds[p.device];
    const std::string codec = Option(p.command, "-vcodec");
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.clip);
        const SourceItem& item = Convert(source.clip);
        ASSERT_EQ(item.finished, 1) << item.failureReason;
        std::string output = session.outputDir + OutputText(item, p.device, p.type3gp, p.position);
        MediaInfo info = testsupport::probeMedia(output);
        ASSERT_TRUE(info.ok) << info.error;
        const StreamInfo* video = info.stream(StreamKind::Video);
        ASSERT_NE(video, nullptr);

        double ownRate = Rate(Option(p.command, "-r"));
        double expectedRate = ownRate > 0 ? ownRate : source.rate / std::ceil(source.rate / 30.01);
        EXPECT_NEAR(video->frameRate, expectedRate, 0.02);
        EXPECT_LE(video->frameRate, bounds.fps + 0.01);
        EXPECT_LE(video->width, bounds.width);
        EXPECT_LE(video->height, bounds.height);
        EXPECT_EQ(video->pixelFormat, "yuv420p");
        if (codec == "libx264") {
            bool ipod = p.device == kDeviceIpod;
            EXPECT_EQ(video->profile & 0xFF, ipod ? 66 : 77); // constrained or not
            EXPECT_LE(video->level, ipod ? 13 : 30);
        }
        int levelKbps = LevelKbps(codec, std::atoi(Option(p.command, "-vlevel").c_str()));
        if (levelKbps > 0) { // the level's rate, with the quarter second of buffer it allows
            EXPECT_LE(video->peakBitsPerSecond, levelKbps * 1250) << "bits in one second";
        }
        if (bounds.soundRequired) {
            EXPECT_NE(info.stream(StreamKind::Audio), nullptr) << "a sound track";
        }
        // No picture beyond the range, none missing within it (or within the source's
        // pictures, where the range reaches past them): one picture either way at most.
        double frame = 1.0 / video->frameRate + 1e-3;
        double range = std::ceil((item.endSeconds - item.beginSeconds) * source.rate - 1e-6) /
                       source.rate; // to the end of the picture it ends in
        double sourceLength = PictureCount(item.sourcePath) / source.rate;
        double length = PictureCount(output) / video->frameRate;
        EXPECT_LE(length, range + frame);
        EXPECT_GE(length, std::min(range, sourceLength) - frame);
    }
}

TEST_P(DeviceFiles, SoundOnlySourceIsRefusedBeforeAnyStep) {
    auto files = [&] {
        return std::distance(fs::directory_iterator(session.outputDir), fs::directory_iterator());
    };
    auto before = files();
    const SourceItem& item = Convert("sound-only.mp4");
    EXPECT_EQ(item.status, kStatusFailed);
    EXPECT_EQ(item.failureReason, "sound-only.mp4 has no picture: a movie needs one");
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DeviceFiles, testing::ValuesIn(TestedProfiles()),
                         [](const testing::TestParamInfo<Profile>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A real converter stopped half way through a movie: neither the movie nor its thumbnail stays.
TEST(DeviceFilesStop, StoppedMovieLeavesNoFileAndTheMessageSaysStopped) {
    FakeHost host;
    ConversionSession session(host, "");
    UseShippedProfilesAndPrograms(session);
    session.outputDir = SessionFixture::Folder("stopped");
    host.session = &session;
    host.choices.device = kDevicePsp;
    host.choices.listPosition = 2;
    SourceItem item;
    item.sourcePath = DRAVIK_TEST_MEDIA_DIR "/mpeg-ps-10.01s.mpg";
    item.outputName = item.title = "clip";
    item.endSeconds = 10.01;
    item.fileNumber = 23456;
    session.items = {item, item};
    ConversionQueue queue(session);
    queue.SetParallelLimit(1); // the second item waits: the Stop keeps it from starting
    host.onRedraw = [&](int) {
        if (session.items[0].currentSeconds >= 5 && !session.cancelRequested)
            queue.StopConversion();
    };
    queue.ConvertQueue();
    EXPECT_EQ(session.items[0].status, kStatusCanceled);
    EXPECT_TRUE(fs::is_empty(session.outputDir));
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "Information:   Converting stopped: 0 of 2 files finished  "});
}

} // namespace
