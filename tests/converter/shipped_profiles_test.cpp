// Each shipped profile file converts a generated clip through the real pipeline and the
// converter we ship; the results read back in the device's container and codecs.
#include "converter/conversion_queue.h"
#include "profiles/device_table.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"
#include "tests/support/media_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::StreamKind;

// Ends in a slash so that a clip's file name can be appended directly.
const std::string kMedia = DRAVIK_TEST_MEDIA_DIR "/";

// One file that the conversion must leave in the output folder, and what reading it back must
// find.
struct Expected {
    std::string file;      // in the output folder
    std::string container; // part of the demuxer's name
    std::string video;
    std::string audio; // empty: no audio stream expected
    // Pixel size of the video stream, or of the picture itself for mjpeg entries.
    int width;
    int height;
    std::string brand = {}; // MP4 family: start of the major brand
    // The item's range, 0.5 s to 2.0 s of the source, starts at its whole second (00:00:00)
    // and reaches the range's end.
    double seconds = 2.0;
};

// One parameterised run: the device, 3GP type and list position set in the fake host, and the
// files that must result.
struct Case {
    const char* name;
    int device;
    int type3gp;
    int listPosition; // or the "Profile setting" index of the iPod
    const char* source;
    std::vector<Expected> outputs;
};

class ShippedProfiles : public testing::TestWithParam<Case>, public SessionFixture {
protected:
    // Each case writes to its own folder named after the case, because the test counts every file
    // left there.
    ShippedProfiles() {
        UseShippedProfilesAndPrograms(session);
        session.outputDir = Folder(std::string("out-") + GetParam().name);
    }
};

// Probes a written file and compares its container, video codec, size and length, the audio codec
// or the lack of audio, and the major brand for the MP4 family. An ASSERT failure here returns
// from this helper only, so the caller's later checks still run.
void ExpectReadsBack(const std::string& path, const Expected& expected) {
    SCOPED_TRACE(path);
    testsupport::MediaInfo info = testsupport::probeMedia(path);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NE(info.container.find(expected.container), std::string::npos) << info.container;
    const testsupport::StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codec, expected.video);
    EXPECT_EQ(video->width, expected.width);
    EXPECT_EQ(video->height, expected.height);
    EXPECT_NEAR(video->duration, expected.seconds, 0.15);
    if (expected.audio.empty()) {
        EXPECT_EQ(info.count(StreamKind::Audio), 0);
    } else {
        const testsupport::StreamInfo* audio = info.stream(StreamKind::Audio);
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->codec, expected.audio);
    }
    if (!expected.brand.empty()) {
        // A prefix test, so any major brand that begins with the expected letters passes.
        std::string brand = testsupport::readMp4Atoms(path).majorBrand();
        EXPECT_TRUE(brand.starts_with(expected.brand)) << brand;
    }
}

TEST_P(ShippedProfiles, ConvertAGeneratedClip) {
    const Case& c = GetParam();
    SourceItem& item = AddItem("clip");
    item.sourcePath = kMedia + c.source;
    // Converts 0.5 s to 2.0 s of the clip. The file number 12345 fixes the PSP's numbered names,
    // such as M4V12345.MP4.
    item.beginSeconds = 0.5;
    item.endSeconds = 2.0;
    item.fileNumber = 12345;
    host.choices.device = c.device;
    host.choices.type3gp = c.type3gp;
    host.choices.listPosition = c.listPosition;
    // The same number also goes in as the custom profile, so the iPod cases pick their Profile
    // setting through it.
    host.choices.custom.profile = c.listPosition;

    ConversionQueue queue(session);
    // ConvertQueue returns only once the queue has ended, so the results can be checked straight
    // after it.
    queue.ConvertQueue();

    EXPECT_EQ(session.items[0].finished, 1);
    // A log.txt in the tool folder fails the test, and its content is printed with the failure.
    EXPECT_FALSE(fs::exists(session.toolDir + "log.txt")) << ReadToolFile("log.txt");
    for (const Expected& output : c.outputs) {
        // Thumbnails are JPEG pictures, so only their size is read; they are not probed as movies.
        if (output.video == "mjpeg") {
            testsupport::JpegSize jpeg = testsupport::readJpegSize(session.outputDir + output.file);
            EXPECT_TRUE(jpeg.ok) << jpeg.error;
            EXPECT_EQ(jpeg.width, output.width);
            EXPECT_EQ(jpeg.height, output.height);
        } else {
            ExpectReadsBack(session.outputDir + output.file, output);
        }
    }
    // Every name left in the output folder is counted, so an intermediate or temporary file makes
    // the count exceed the expected outputs.
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(session.outputDir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), c.outputs.size()) << "temporary files must be gone";
}

// The last argument names each instance after its Case, so each name must be usable as a test-name
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Devices, ShippedProfiles,
    testing::Values(Case{"PspMpeg4",
                         kDevicePsp,
                         0,
                         2,
                         "mpeg4-aac.mp4",
                         {{"M4V12345.MP4", "mp4", "mpeg4", "aac", 320, 240, "MSNV"},
                          {"M4V12345.THM", "", "mjpeg", "", 160, 120}}},
                    Case{"PspAvc",
                         kDevicePsp,
                         0,
                         16,
                         "h264-aac.mov",
                         {{"MAQ12345.MP4", "mp4", "h264", "aac", 320, 240, "MSNV"},
                          {"MAQ12345.THM", "", "mjpeg", "", 160, 120}}},
                    Case{"IpodCustomSettings",
                         kDeviceIpod,
                         0,
                         0,
                         "mpeg4-mp3.avi",
                         {{"clip.mp4", "mp4", "h264", "aac", 320, 240}}},
                    Case{"IpodMpeg4",
                         kDeviceIpod,
                         0,
                         1,
                         "mpeg4-aac.mp4",
                         {{"clip.mp4", "mp4", "mpeg4", "aac", 320, 240}}},
                    Case{"ThreeGpAac",
                         kDevice3gp,
                         kType3gpAac,
                         0,
                         "mpeg4-aac.mp4",
                         {{"clip.3gp", "3gp", "mpeg4", "aac", 176, 144, "3gp"}}},
                    Case{"ThreeGpAmrH263",
                         kDevice3gp,
                         kType3gpAmr,
                         1,
                         "mpeg4-mp3.avi",
                         {{"clip.3gp", "3gp", "h263", "amr_nb", 176, 144, "3gp"}}},
                    Case{"ThreeGpAmrMpeg4",
                         kDevice3gp,
                         kType3gpAmr,
                         3,
                         "wmv2-wmav2.wmv",
                         {{"clip.3gp", "3gp", "mpeg4", "amr_nb", 320, 240, "3gp"}}},
                    Case{"ThreeGp2Aac",
                         kDevice3gp,
                         kType3gp2Aac,
                         0,
                         "h263-aac.3gp",
                         {{"clip.3g2", "3g2", "mpeg4", "aac", 176, 144, "3g2"}}},
                    Case{"XboxMpeg2",
                         kDeviceXbox,
                         0,
                         0,
                         "dvd-ntsc.mpg",
                         {{"clip.mpg", "mpeg", "mpeg2video", "mp2", 352, 240}}},
                    Case{"PocketPcAvi",
                         kDevicePocketPc,
                         0,
                         0,
                         "flv1-mp3.flv",
                         {{"clip.avi", "avi", "mpeg4", "mp3", 320, 240}}},
                    Case{"Pmp",
                         kDevicePmp,
                         0,
                         0,
                         "mpeg4-aac.mp4",
                         {{"clip.pmp", "pmp", "mpeg4", "mp3", 320, 240}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The pellox program itself: seeds the user's tool folder, converts, prints the progress, goes
// on past a source it cannot read, and gives RealMedia sources their first pass.
TEST(PelloxCommand, ConvertsFromTheCommandLine) {
    // Three sources: a readable clip, a path that does not exist, and a RealMedia clip that needs
    // a first pass.
    std::string out = SessionFixture::Folder("cli-out");
    // Standard error is merged into the pipe, so messages printed there are read as well.
    std::string command = DRAVIK_BINARY_DIR "/bin/pellox --convert " + kMedia +
                          "mpeg4-aac.mp4 /nonexistent/missing.avi " + kMedia +
                          "rv10-ac3.rm --device ppc --profile 1 --out " + out + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string printed;
    char buffer[256];
    // Reads everything the program prints until it exits and the pipe closes.
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    int status = pclose(pipe);
    // pclose returns a wait status, so WIFEXITED and WEXITSTATUS decode it. The program must have
    // exited normally with code exactly 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << printed; // an item failed
    // Each output is named after its source's stem, with the Pocket PC's .avi extension.
    EXPECT_NE(printed.find("mpeg4-aac.avi: Finished"), std::string::npos) << printed;
    EXPECT_NE(printed.find("missing.avi: Failed: cannot read the source file: No such file or "
                           "directory"),
              std::string::npos)
        << printed;
    // RealMedia goes through the first pass into an intermediate file, gone afterwards.
    EXPECT_NE(printed.find("rv10-ac3.avi: 50.00%    Remain Time:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("rv10-ac3.avi: Finished"), std::string::npos) << printed;
    ExpectReadsBack(out + "rv10-ac3.avi", {"", "avi", "mpeg4", "mp3", 320, 240, "", 2.0});
    // Any name that starts with an underscore is taken as a leftover file from the run.
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        EXPECT_FALSE(entry.path().filename().string().starts_with("_")) << entry.path();
    EXPECT_NE(printed.find(kSomeFailedMessage), std::string::npos) << printed;
    ExpectReadsBack(out + "mpeg4-aac.avi", {"", "avi", "mpeg4", "mp3", 320, 240, "", 2.0});
    // The profile files are seeded into the user's data folder, the PSP's among them, even though
    // this run chose the Pocket PC.
    EXPECT_TRUE(
        fs::exists(std::string(std::getenv("XDG_DATA_HOME")) + "/pellox/app/PSP_Profile.ini"));
}

} // namespace
