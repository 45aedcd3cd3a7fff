// "dravik --rip" on every form of the authored disc (its folder, its VIDEO_TS folder, its ISO
// image and the image on a loop device), with the window's picks given on the command line,
// and the message and status of each path that holds no disc.
#include "disc/dvd_source.h"
#include "platform/user_folders.h"
#include "ripper/rip_command.h"
#include "ripper/title_catalogue.h"
#include "ripper/vorbisfile_disc_library.h"
#include "tests/ripper/fake_ripper_parts.h"
#include "tests/ripper/subtitle_detail.h"
#include "tests/support/media_probe.h"
#include "tests/support/program_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The folder and ISO forms of the same authored disc, which must list and rip alike.
const std::string kFolder = DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc";
const std::string kImage = DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc.iso";
// One frame at 30000/1001 frames per second, about 0.0334 s, used as the tolerance when comparing
// lengths.
const double kFrame = 1001.0 / 30000.0;

struct RipRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Follows the program's own path: it registers the DVD source, and a parse failure gives status 2
// with the parser's message as err, matching what the last test expects from the binary when --out
// is missing.
RipRun rip(const std::vector<std::string>& arguments) {
    RegisterDvdSource();
    std::string error;
    std::optional<RipRequest> request = ParseRipArguments(arguments, &error);
    if (!request)
        return {2, "", error};
    std::ostringstream out, err;
    int status = RunRip(*request, out, err);
    return {status, out.str(), err.str()};
}

// The output of a shell command and whether it succeeded.
std::string commandOutput(const std::string& command, bool* succeeded) {
    std::string output;
    // Merging stderr into the pipe makes a losetup failure message part of the output, which
    // LoopDevice keeps as its reason.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        *succeeded = false;
        return "popen failed";
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    *succeeded = ::pclose(pipe) == 0;
    // Trailing newlines are removed so that the printed device path can be passed straight to
    // another command.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// A loop device with `image` attached read-only (or, without an image, a free one with nothing
// attached), detached again at the end. Device() is empty when this process may not attach
// one, and WhyNot() says why.
class LoopDevice {
public:
    // With an image, --show prints the device it attached; without one, --find only names a free
    // device. Only output that starts with /dev/loop is taken as a device, and anything else
    // becomes the reason. A free device goes to m_free, so the destructor never detaches a device
    // this object did not attach.
    explicit LoopDevice(const std::string& image = "") {
        bool ok = false;
        std::string output =
            image.empty() ? commandOutput("losetup --find", &ok)
                          : commandOutput("losetup --find --show --read-only '" + image + "'", &ok);
        if (ok && output.rfind("/dev/loop", 0) == 0)
            (image.empty() ? m_free : m_device) = output;
        else
            m_whyNot = "losetup cannot attach a loop device here: " + output;
    }
    // Detaches only an attached image; its result is ignored.
    ~LoopDevice() {
        bool ignored = false;
        if (!m_device.empty())
            commandOutput("losetup --detach " + m_device, &ignored);
    }
    // A copy would detach the same device a second time.
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    // Empty only when losetup failed, which the tests check to decide whether to skip.
    const std::string& Device() const { return m_device.empty() ? m_free : m_device; }
    const std::string& WhyNot() const { return m_whyNot; }

private:
    std::string m_device;
    std::string m_free;
    std::string m_whyNot;
};

// Ripping title 1 from 2 s to 6 s with the French track (880 Hz) and the English subtitle
// (shown from 0.5 s to 4 s into the title) burned in.
void expectPicksRipped(const std::string& disc) {
    // The folder is removed first, so the rip has to create it.
    const std::string out = UserDataFolder() + "/picks/";
    fs::remove_all(out);
    // Title 1 from 2 s to 6 s gives a 4-second movie, with audio track 2 and subtitle 1 burned in.
    RipRun run = rip(
        {disc, "--out", out, "--title", "1", "--audio", "2", "--subtitle", "1", "--range", "2-6"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Converting Title01.01 from 00:00:02 to 00:00:06 ...\n"),
              std::string::npos)
        << run.out;
    // The file number goes on from the last rip of the test run.
    const size_t wrote = run.out.find("wrote " + out);
    ASSERT_NE(wrote, std::string::npos) << run.out;
    // Skips the 6 characters of "wrote " and then takes the folder path plus a 12-character file
    // name such as M4V10001.MP4.
    const std::string movie = run.out.substr(wrote + 6, out.size() + 12);
    MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    // 4 s is about 120 frames, and a one-frame difference is allowed.
    EXPECT_NEAR(static_cast<double>(video->frameCount) * kFrame, 4, kFrame + 1e-6);
    std::vector<int> first = readFrameIndices(movie, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0], 60, 1); // the picture at 2 s
    ToneReading tone = estimateTone(movie, 0, 0.5, 2.0);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 880, 15);
    // 3 s into the title the subtitle shows; at 5 s it has gone.
    EXPECT_GT(subtitleShare(movie, 1.0), 0.02);
    EXPECT_EQ(subtitleShare(movie, 3.0), 0);
}

} // namespace

// The bare folder's listing is the reference: the folder with a trailing slash, its VIDEO_TS
// folder and the ISO image must give exactly the same text.
TEST(RipDiscImage, EveryFormOfTheDiscListsTheSameTitles) {
    RipRun folder = rip({kFolder, "--list"});
    ASSERT_EQ(folder.status, 0) << folder.err;
    for (const char* line : {"title 1: Title01.01, 00:00:31 (31.", "  audio 2: French AC3 2ch\n",
                             "  subtitle 1: English\n", "  chapter 1.2: 00:00:10 - 00:00:20 (10.0",
                             "title 4: Title02.01, 00:00:04", "  audio 1: German MPEG 2ch\n"})
        EXPECT_NE(folder.out.find(line), std::string::npos) << line << " in\n" << folder.out;
    EXPECT_EQ(folder.out.find("title 6:"), std::string::npos) << "the 0.5 s title is left out";

    for (const std::string& disc : {kFolder + "/", kFolder + "/VIDEO_TS", kImage}) {
        RipRun other = rip({disc, "--list"});
        EXPECT_EQ(other.status, 0) << disc << ": " << other.err;
        EXPECT_EQ(other.out, folder.out) << disc;
    }
}

// The catalogue keeps the image path as given. The label is followed by a newline, which is why 13
// characters are compared. Opening the same path again reports SameDisc, and none of this shows a
// message.
TEST(RipDiscImage, TheImageIsListedUnderItsOwnLabel) {
    RecordingUi ui;
    CVorbisfileDiscLibrary library;
    CTitleCatalogue catalogue(library, ui, ui);
    ASSERT_EQ(catalogue.OpenDiscPath(kImage), DiscOpenResult::Opened);
    EXPECT_EQ(catalogue.DiscPath(), kImage);
    EXPECT_EQ(catalogue.DiscLabel().substr(0, 13), "PATTERN_DISC\n");
    EXPECT_EQ(catalogue.OpenDiscPath(kImage), DiscOpenResult::SameDisc);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RipDiscImage, TheImageRipsTheTrackSubtitleAndRangeAsked) {
    expectPicksRipped(kImage);
}

// Skipped where losetup cannot attach an image. The device must list exactly like the folder and
// then rip the same picks.
TEST(RipDiscImage, TheImageOnALoopDeviceListsAndRipsAsTheFolder) {
    LoopDevice loop(kImage);
    if (loop.Device().empty())
        GTEST_SKIP() << loop.WhyNot();
    RipRun folder = rip({kFolder, "--list"});
    RipRun device = rip({loop.Device(), "--list"});
    EXPECT_EQ(device.status, 0) << device.err;
    EXPECT_EQ(device.out, folder.out);
    expectPicksRipped(loop.Device());
}

// A free loop device with nothing attached is treated as an empty drive: status 1 with the
// close-the-drive message, and DiscIdentity gives an empty identity and clears labelRead.
TEST(RipDiscImage, AnEmptyLoopDeviceIsADriveWithoutADisc) {
    LoopDevice loop;
    if (loop.Device().empty())
        GTEST_SKIP() << loop.WhyNot();
    RipRun run = rip({loop.Device(), "--list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "dravik: Please close the DVD-Rom.\n");
    // What the start of a rip finds when the disc was taken out after listing.
    RecordingUi ui;
    CVorbisfileDiscLibrary library;
    CTitleCatalogue catalogue(library, ui, ui);
    bool labelRead = true;
    EXPECT_EQ(catalogue.DiscIdentity(loop.Device(), &labelRead), "");
    EXPECT_FALSE(labelRead);
}

// Each case must end with status 1 and with err starting with "dravik: " and the message. Some
// messages are only prefixes because the rest of the text depends on the disc. A rip's output
// folder must not be created before it fails.
TEST(RipDiscImage, EachWrongPathOrPickSaysWhyAndFails) {
    const std::string plain = UserDataFolder() + "/plain";
    const std::string notes = UserDataFolder() + "/notes.iso";
    fs::create_directories(plain);
    // A text file with an .iso name must be refused with the same not-a-DVD message as a plain
    // folder.
    std::ofstream(notes) << "not a disc";
    const std::string out = UserDataFolder() + "/wrong";
    const std::string notDvd = " is not a DVD-Video disc (no VIDEO_TS)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{kFolder + "-missing", "--list"}, kFolder + "-missing does not exist\n"},
        {{plain, "--list"}, plain + notDvd},
        {{notes, "--out", out}, notes + notDvd},
        {{"/dev/null", "--list"}, "/dev/null" + notDvd},
        {{kImage, "--out", out, "--title", "99"}, "the disc lists "},
        {{kImage, "--out", out, "--title", "3", "--audio", "3"},
         "Title01.03 has 2 audio tracks; there is no track 3\n"},
        {{kImage, "--out", out, "--title", "4", "--subtitle", "1"},
         "Title02.01 has 0 subtitles; there is no subtitle 1\n"},
        {{kImage, "--out", out, "--chapter", "3.2", "--range", "4-7"},
         "the range ends after Title01.03 (00:00:0"},
    };
    for (const Case& c : cases) {
        RipRun run = rip(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[0];
        EXPECT_EQ(run.err.rfind("dravik: " + c.message, 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(out)) << "nothing is written";
    }
}

// Runs the built binary and checks its exit codes: 0 for a listing, 1 for a path that does not
// exist, and 2 for arguments that do not parse.
TEST(RipDiscImage, TheProgramEndsWithTheStatusOfWhatItDid) {
    const std::string dravik = std::string(DRAVIK_BINARY_DIR) + "/ripper/dravik";
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"--rip", kImage, "--list"}, 0},
        {{"--rip", kFolder + "-missing", "--list"}, 1},
        {{"--rip", kImage, "--title", "3", "--range", "1-2"}, 2}, // no --out
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{dravik};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        int status = runProgram(arguments);
        // Checks that the process exited rather than died from a signal before its exit code is
        // read.
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments[1];
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments[1];
    }
}
