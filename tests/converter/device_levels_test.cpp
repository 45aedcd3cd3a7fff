// Every shipped MPEG-4, H.264 and H.263 profile converts a short clip through the real pipeline;
// the profile and level read back from the stream headers are ones the device plays: H.264
// Baseline up to level 1.3 for the iPod and Main up to 3.0 for the PSP, MPEG-4 Simple Profile at
// the level its picture size, frame rate and bitrate need, H.263 profile 0 within level 10.
#include "converter/conversion_queue.h"
#include "profiles/device_table.h"
#include "profiles/profile_list.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

// One shipped video profile as a test parameter: the index of its profile file, the entry's
// 0-based position and the command that codes its video, which the checks read options from.
struct VideoProfile {
    int fileIndex;
    int position; // 0-based entry of the profile list, or the iPod's "Profile setting"
    std::string command;
};

// Maps a profile file index to the device to select: indices up to kDevicePsp are the device
// itself, indices above it up to 4 all select kDevice3gp, and later indices are shifted down by 2.
int DeviceOfFile(int fileIndex) {
    if (fileIndex <= kDevicePsp)
        return fileIndex;
    return fileIndex <= 4 ? kDevice3gp : fileIndex - 2;
}

// Collects every entry of every profile file whose coding command names mpeg4, libx264, h263 or
// the $VCODEC placeholder; other entries are left out, and each collected entry becomes one test
// instance.
std::vector<VideoProfile> ShippedVideoProfiles() {
    std::vector<VideoProfile> profiles;
    for (int file = 0; file < kProfileFileCount; ++file) {
        CIniReader reader;
        reader.SetPath(std::string(DRAVIK_SOURCE_DIR "/resources/pellox/app/") +
                       ProfileFileName(file));
        std::vector<std::string> names;
        reader.GetSectionNames(names);
        // Position 0 is skipped, and the stored position is position - 1, so the first section
        // after it becomes entry 0 of the list.
        for (int position = 1; position < static_cast<int>(names.size()); ++position) {
            std::vector<std::string> values = SectionValues(reader, position);
            // The command that codes the video (the PSP's first one writes the thumbnail).
            auto coding = std::find_if(values.begin() + 1, values.end(), [](const std::string& v) {
                return v.find("-vcodec") != std::string::npos ||
                       v.find("$VCODEC") != std::string::npos;
            });
            // With no coding command the command stays empty, and the entry is not counted as
            // video.
            std::string command = coding == values.end() ? std::string() : *coding;
            bool video = command.find("-vcodec mpeg4") != std::string::npos ||
                         command.find("-vcodec libx264") != std::string::npos ||
                         command.find("-vcodec h263") != std::string::npos ||
                         command.find("$VCODEC") != std::string::npos;
            if (video)
                profiles.push_back({file, position - 1, command});
        }
    }
    return profiles;
}

std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty string, which makes every
    // ByteAfter return -1.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The byte `offset` after the first `marker` of the file, or -1.
int ByteAfter(const std::string& data, const std::string& marker, std::size_t offset) {
    std::size_t at = data.find(marker);
    // The index is checked against the size first, so a marker near the end yields -1 instead of a
    // read past the data.
    return at == std::string::npos || at + offset >= data.size()
               ? -1
               : static_cast<unsigned char>(data[at + offset]);
}

// Returns the first number after " name " in the command and divides a rate written as a fraction:
// "-r 30000/1001" gives 29.97 and "-s 320x240" gives 320, since stod stops at the x; without the
// option the fallback is returned.
double Option(const std::string& command, const std::string& name, double otherwise) {
    std::smatch match;
    if (!std::regex_search(command, match, std::regex(" " + name + " ([0-9./x]+)")))
        return otherwise;
    std::string value = match[1];
    if (auto slash = value.find('/'); slash != std::string::npos)
        return std::stod(value.substr(0, slash)) / std::stod(value.substr(slash + 1));
    return std::stod(value);
}

// The lowest MPEG-4 Simple Profile level for a picture size, rate and bitrate.
int SimpleProfileLevel(int width, int height, double fps, double kbps) {
    struct Level {
        int level, macroblocks, perSecond, kbps;
    } levels[] = {{1, 99, 1485, 64},
                  {2, 396, 5940, 128},
                  {3, 396, 11880, 384},
                  {4, 1200, 36000, 4000},
                  {5, 1620, 40500, 8000}};
    // Rounds each side up to whole 16-pixel macroblocks: 320x240 gives 20 * 15 = 300, which at 25
    // pictures a second is 7500 per second, too many for level 2's 5940, so level 3 is returned if
    // the bitrate is at most 384; -1 means no level fits.
    int macroblocks = (width + 15) / 16 * ((height + 15) / 16);
    for (const Level& l : levels)
        if (macroblocks <= l.macroblocks && macroblocks * fps <= l.perSecond + 0.5 &&
            kbps <= l.kbps)
            return l.level;
    return -1;
}

class DeviceLevels : public testing::TestWithParam<VideoProfile>, public SessionFixture {
protected:
    // Points the fixture's session at the shipped profiles and programs before each parameter
    // runs.
    DeviceLevels() { UseShippedProfilesAndPrograms(session); }
};

TEST_P(DeviceLevels, StreamHeadersNameAProfileAndLevelTheDevicePlays) {
    const VideoProfile& p = GetParam();
    SourceItem& item = AddItem("clip");
    item.sourcePath = DRAVIK_TEST_MEDIA_DIR "/mpeg4-aac.mp4";
    // Only the first second of the source is converted.
    item.endSeconds = 1.0;
    host.choices.device = DeviceOfFile(p.fileIndex);
    host.choices.type3gp = p.fileIndex - 2;
    host.choices.listPosition = p.position;
    host.choices.custom.profile = p.position;
    ConversionQueue queue(session);
    queue.ConvertQueue();
    // The failure reason is printed when the item did not finish, since the checks below would
    // have no output to read.
    ASSERT_EQ(session.items[0].finished, 1) << session.items[0].failureReason;

    std::string output;
    for (const fs::directory_entry& entry : fs::directory_iterator(session.outputDir))
        if (entry.path().extension() != ".THM")
            output = entry.path().string();
    std::string data = Bytes(output);
    std::string command = p.command;
    if (p.fileIndex == kCustomSettingsFile && p.position == 0)
        command += " -vcodec libx264 -vprofile 66 -vlevel 13 -s 320x240";

    if (command.find("libx264") != std::string::npos) {
        // In the avcC box the four type letters are followed by the configuration version, the
        // profile indication, the compatibility flags and the level, which is written as ten times
        // the level: 13 means 1.3 and 30 means 3.0.
        int profile = ByteAfter(data, "avcC", 5);
        int level = ByteAfter(data, "avcC", 7);
        bool ipod = p.fileIndex == kCustomSettingsFile;
        EXPECT_EQ(profile, ipod ? 66 : 77) << output; // Baseline, Main
        EXPECT_LE(level, ipod ? 13 : 30) << output;
        EXPECT_GT(level, 0);
    } else if (command.find("h263") != std::string::npos) {
        // In the d263 box the four type letters are followed by a four-byte vendor and a one-byte
        // decoder version, so the level and the profile are the ninth and tenth bytes after the
        // marker's start.
        EXPECT_EQ(ByteAfter(data, "d263", 9), 10); // level
        EXPECT_EQ(ByteAfter(data, "d263", 10), 0); // profile
        // Option reads only the width from "-s"; the rate defaults to 30, so a command without
        // "-r" fails the limit of 15.
        EXPECT_LE(Option(command, "-s", 0), 176);
        EXPECT_LE(Option(command, "-b", 0), 64);
        EXPECT_LE(Option(command, "-r", 30), 15);
    } else {
        // The length is given because the start code contains zero bytes, which would end a C
        // string; byte 4 is the one right after the visual object sequence start code, its profile
        // and level indication.
        int indication = ByteAfter(data, std::string("\0\0\1\xB0", 4), 4);
        ASSERT_GE(indication, 0) << "no visual object sequence header in " << output;
        std::smatch size;
        // Every MPEG-4 entry must name its size with -s; a missing rate counts as 30 and a missing
        // bitrate as 0.
        ASSERT_TRUE(std::regex_search(command, size, std::regex(" -s (\\d+)x(\\d+)")));
        int expected = SimpleProfileLevel(std::stoi(size[1]), std::stoi(size[2]),
                                          Option(command, "-r", 30), Option(command, "-b", 0));
        // The high four bits hold the profile and the low four the level.
        EXPECT_EQ(indication >> 4, 0) << output; // Simple Profile
        EXPECT_EQ(indication & 0xF, expected) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DeviceLevels, testing::ValuesIn(ShippedVideoProfiles()),
                         [](const testing::TestParamInfo<VideoProfile>& info) {
                             // Test names are the file name up to "_Profile" plus the 1-based
                             // position: PSP_Profile.ini at position 0 gives PSP_1, and a name
                             // without "_Profile" is kept whole.
                             std::string file = ProfileFileName(info.param.fileIndex);
                             file = file.substr(0, file.find("_Profile"));
                             return file + "_" + std::to_string(info.param.position + 1);
                         });

} // namespace
