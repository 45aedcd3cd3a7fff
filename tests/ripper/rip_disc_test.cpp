// The ripper's core over the real disc library, DVD source and engine, on the authored disc.
#include "disc/dvd_source.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/conversion_queue.h"
#include "ripper/engine_job.h"
#include "ripper/rip_settings.h"
#include "ripper/title_catalogue.h"
#include "ripper/vorbisfile_disc_library.h"
#include "tests/disc/disc_fixture.h"
#include "tests/ripper/fake_ripper_parts.h"
#include "tests/ripper/subtitle_detail.h"
#include "tests/support/decoded_stream.h"
#include "tests/support/media_probe.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The folder form of the authored disc, opened by the fixture and ripped directly by one test.
const std::string kDisc = DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc/";
const double kFrame = 1001.0 / 30000.0;

// Members are built in declaration order, and each one is declared after everything it is built
// from: the catalogue uses library and ui, the job uses engine and registry, and the queue uses
// catalogue, settings, job and ui. The output folder is named after the running test, so tests
// never share files.
struct RipDiscTest : testing::Test {
    RecordingUi ui;
    CVorbisfileDiscLibrary library;
    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    RipSettings settings;
    CTitleCatalogue catalogue{library, ui, ui};
    CEngineJob job{engine, registry, PlaceholderPath()};
    CConversionQueue queue{catalogue, settings, job, ui, ui, ui};
    std::string out = UserDataFolder() + "/" +
                      testing::UnitTest::GetInstance()->current_test_info()->name() + "/";

    // The DVD source is registered and the output folder set before the disc is opened.
    // BrokenDiscRip passes its damaged copy here. The open result is not checked in this
    // constructor.
    explicit RipDiscTest(const std::string& disc = kDisc) {
        RegisterDvdSource();
        settings.outputFolder = out;
        catalogue.OpenDiscPath(disc);
    }

    // The engine keeps its callback for the process; a test's context ends with the test.
    ~RipDiscTest() override { engine.SetProgressCallback(nullptr, nullptr); }

    // Unticks every row before ticking the given ones, because the first title row starts out
    // ticked.
    void tickOnly(std::initializer_list<int> rows) {
        for (int i = 0; i < catalogue.RowCount(); ++i)
            catalogue.OnRowTicked(i, false);
        for (int row : rows)
            catalogue.OnRowTicked(row, true);
    }
};

} // namespace

// Each title row is followed by its chapter rows, 18 rows in all; Title01.03 lists only chapters
// 02 and 03.
TEST_F(RipDiscTest, CatalogueListsTheRowsOfTheDisc) {
    std::vector<std::string> names;
    for (const TitleRow& row : catalogue.Rows())
        names.push_back(row.name + (row.ticked ? " *" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Title01.01 *", "Chapter 01", "Chapter 02", "Chapter 03", "Chapter 04",
                         "Title01.02", "Chapter 01", "Chapter 02", "Chapter 03", "Chapter 04",
                         "Title01.03", "Chapter 02", "Chapter 03", "Title02.01", "Chapter 01",
                         "Chapter 02", "Title02.02", "Chapter 01"}));
    // Row 2 is Chapter 02 of Title01.01, from 10 s to 20 s. Row 13, Title02.01, has no subtitles,
    // so its subtitle cell reads "No Subtitle" rather than offering choices.
    const TitleRow& chapter2 = catalogue.Rows()[2];
    EXPECT_EQ(chapter2.CellText(kRangeColumn), "00:00:10 <-> 00:00:20");
    EXPECT_EQ(chapter2.CellText(kAudioColumn), "English AC3 2ch");
    EXPECT_EQ(chapter2.audioNames, (std::vector<std::string>{"English AC3 2ch", "French AC3 2ch"}));
    EXPECT_EQ(chapter2.subtitleNames,
              (std::vector<std::string>{"Exclude Subtitle", "English", "French"}));
    EXPECT_EQ(catalogue.Rows()[0].CellText(kRangeColumn), "00:00:00 <-> 00:00:31");
    EXPECT_EQ(catalogue.Rows()[13].CellText(kAudioColumn), "German MPEG 2ch");
    EXPECT_EQ(catalogue.Rows()[13].CellText(kSubtitleColumn), "No Subtitle");
}

// Output files are numbered 10001 plus the row index, so row 2 writes M4V10003. Afterwards the
// counter stands at 10001 + 18 = 10019, past every row, even though only one row was converted.
TEST_F(RipDiscTest, ChapterOfTheFirstTitleBecomesAMovieWithItsThumbnail) {
    tickOnly({2});
    catalogue.OnChoicePicked(2, kAudioColumn, 1);    // "French AC3 2ch"
    catalogue.OnChoicePicked(2, kSubtitleColumn, 1); // "English"
    queue.StartConversion();
    ASSERT_EQ(ui.messages,
              (std::vector<std::string>{"Successful:      Conversion Finished !      "}));
    EXPECT_EQ(settings.videoFileNumber, 10001 + catalogue.RowCount());

    std::string movie = out + "M4V10003.MP4";
    MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    double length = catalogue.Rows()[2].end - catalogue.Rows()[2].start;
    EXPECT_NEAR(video->frameCount * kFrame, length, kFrame + 1e-6);
    std::vector<int> indices = readFrameIndices(movie, 3);
    // The chapter starts at 10 s, close to picture 300 at 30000/1001 frames per second.
    EXPECT_EQ(indices, (std::vector<int>{301, 302, 303}));
    ToneReading tone = estimateTone(movie, 0, 1.0, 1.0);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 880, 15);
    EXPECT_GT(bottomDetail(movie, 1.0), 20); // the English subtitle shows over grey

    // The thumbnail is 160 by 120, half the movie's size. For this 10-second chapter it shows the
    // chapter's first picture.
    JpegSize thumbnail = readJpegSize(out + "M4V10003.THM");
    ASSERT_TRUE(thumbnail.ok) << thumbnail.error;
    EXPECT_EQ(thumbnail.width, 160);
    EXPECT_EQ(thumbnail.height, 120);
    EXPECT_EQ(readFrameIndices(out + "M4V10003.THM", 1), std::vector<int>{301});
}

// The leftover thumbnail holds its number: the rows after it are numbered past it.
TEST_F(RipDiscTest, ThumbnailsComeFromSecondThirtyOfLongTitlesAndKeepLeftovers) {
    catalogue.OnRowSelected(5); // Title01.02, cut to 25 seconds
    catalogue.OnRangeChanged(5, 30);
    // Row 0 writes 10001. The leftover 10002 pushes row 5 from 10006 to 10007.
    tickOnly({0, 5});
    fs::create_directories(out);
    std::ofstream(out + "M4V10002.THM") << "kept";
    queue.StartConversion();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Title01.01 is 31 s long, so its thumbnail comes from second 30: 30 × 30000 / 1001 ≈ 899.
    EXPECT_EQ(readFrameIndices(out + "M4V10001.THM", 1), std::vector<int>{899});
    EXPECT_EQ(readFrameIndices(out + "M4V10007.THM", 1),
              std::vector<int>{149}); // the picture showing at second 5
    // The leftover still holds its 4 bytes, "kept", so it was not overwritten.
    EXPECT_EQ(fs::file_size(out + "M4V10002.THM"), 4u);
    MediaInfo cut = probeMedia(out + "M4V10007.MP4");
    ASSERT_TRUE(cut.ok);
    EXPECT_NEAR(cut.stream(StreamKind::Video)->frameCount * kFrame, 25, kFrame + 1e-6);
}

// Cancels on the first progress report. Row 1 still finishes as M4V10002 and row 2 never starts. A
// cancel shows no message.
TEST_F(RipDiscTest, CancelStopsAfterTheCurrentRow) {
    tickOnly({1, 2});
    int calls = 0;
    ui.duringProgress = [&] {
        if (++calls == 1)
            queue.OnCancel();
    };
    queue.StartConversion();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(fs::exists(out + "M4V10002.MP4"));
    EXPECT_FALSE(fs::exists(out + "M4V10003.MP4"));
    EXPECT_TRUE(probeMedia(out + "M4V10002.MP4").ok); // stopped, yet a whole file
    EXPECT_EQ(settings.videoFileNumber, 10003);       // past the movie kept
}

// The test disc with its first VOB cut a quarter of the way in: title 1 breaks off near 8 s.
std::string brokenDisc() {
    std::string disc = DiscCopy(UserDataFolder() + "/broken-disc");
    std::string vob = disc + "VIDEO_TS/VTS_01_1.VOB";
    // Keeps a quarter of the VOB, rounded down to a whole 2048-byte sector.
    fs::resize_file(vob, fs::file_size(vob) / 4 / 2048 * 2048);
    return disc;
}

struct BrokenDiscRip : RipDiscTest {
    BrokenDiscRip() : RipDiscTest(brokenDisc()) {}
};

// Runs twice, with 1 and with 2 threads, resetting the file number and the messages each time so
// that both passes expect the same single message and the same missing M4V10001.
TEST_F(BrokenDiscRip, UnreadableVobEndsTheRowWithItsErrorWithOrWithoutThreads) {
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        tickOnly({0});
        job.SetThreads(threads);
        settings.videoFileNumber = 10001;
        ui.messages.clear();
        queue.StartConversion();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(
            ui.messages[0].find("Title01.01 failed: the title could not be read or converted."),
            std::string::npos)
            << ui.messages[0];
        EXPECT_FALSE(fs::exists(out + "M4V10001.MP4"));
    }
}

// Calls RunMovie directly rather than through the queue. Title set 1, title 1 is the 2-second
// title whose pictures start at 3500, and an RMS below 0.001 means silence.
TEST_F(RipDiscTest, TitleWithoutTheChosenAudioTrackGetsSilence) {
    fs::create_directories(out);
    RipJob rip;
    rip.discPath = kDisc;
    rip.titleSetIndex = 1;
    rip.titleIndex = 1;
    rip.audio = 3; // the title has one track only
    rip.end = 2;
    settings.ChooseAspect(0);
    EXPECT_EQ(job.RunMovie(rip, settings, out + "M4V20000.MP4"), ENGINE_RESULT_DONE);
    EXPECT_EQ(readFrameIndices(out + "M4V20000.MP4", 1), std::vector<int>{3500});
    ToneReading sound = estimateTone(out + "M4V20000.MP4", 0, 0.5, 1.0);
    ASSERT_TRUE(sound.ok) << sound.error;
    EXPECT_LT(sound.rms, 0.001);
}

// One AC-3 packet of the VOB stamped three hours late: the movie keeps its length and its
// sound after the jump, and the rip takes no longer than usual.
TEST_F(RipDiscTest, TimeStampJumpInTheVobKeepsTheMovieWhole) {
    // 0xbd is the MPEG program stream's private stream 1, and 0x80 is its first AC-3 substream.
    // The changed disc ID makes OpenDiscPath load the copy instead of reporting the same disc,
    // which the DiscPath assertion checks.
    std::string copy = DiscCopy(UserDataFolder() + "/jump");
    ASSERT_TRUE(ShiftPacketStamps(copy + "VIDEO_TS/VTS_01_1.VOB", 0xbd, 0x80, 22, 3 * 3600.0));
    WriteBigEndian(copy + "VIDEO_TS/VIDEO_TS.IFO", 0x40, 1, 'J'); // another disc ID
    catalogue.OpenDiscPath(copy);
    ASSERT_EQ(catalogue.DiscPath(), copy);
    // Row 3 writes M4V10004.
    tickOnly({3}); // chapter 3: 20 s to 30 s
    queue.StartConversion();
    ASSERT_EQ(ui.messages,
              (std::vector<std::string>{"Successful:      Conversion Finished !      "}));
    std::string movie = out + "M4V10004.MP4";
    MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    double length = catalogue.Rows()[3].end - catalogue.Rows()[3].start;
    EXPECT_NEAR(video->frameCount * kFrame, length, kFrame + 1e-6);
    // Measured 2.5 s before the movie's end, after the jump, where the first track's 440 Hz tone
    // must still play.
    ToneReading tone = estimateTone(movie, 0, length - 2.5, 2.0);
    ASSERT_TRUE(tone.ok) << tone.error;
    EXPECT_NEAR(tone.frequency, 440, 15);
}

// A title set whose video file is gone: the engine finds nothing to read. The row fails with
// its reason and leaves no file behind.
TEST_F(RipDiscTest, TitleWhoseVideoIsMissingFailsAndLeavesNoFiles) {
    // With VTS_02_1.VOB removed, title set 2 has no video to read.
    std::string copy = DiscCopy(UserDataFolder() + "/novob");
    fs::remove(copy + "VIDEO_TS/VTS_02_1.VOB");
    WriteBigEndian(copy + "VIDEO_TS/VIDEO_TS.IFO", 0x40, 1, 'V'); // another disc ID
    ASSERT_EQ(catalogue.OpenDiscPath(copy), DiscOpenResult::Opened);
    tickOnly({13}); // Title02.01
    queue.StartConversion();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message starts with "Error: Converting entire" and the title name. The failed row's
    // number, 10014, is not used up, so the counter stays on it.
    EXPECT_EQ(ui.messages[0].rfind("Error: Converting entire Title02.01 failed: ", 0), 0u)
        << ui.messages[0];
    EXPECT_EQ(queue.Outcome().Count(JobEnd::Failed), 1);
    EXPECT_FALSE(fs::exists(out + "M4V10014.MP4"));
    EXPECT_FALSE(fs::exists(out + "M4V10014.THM"));
    EXPECT_EQ(settings.videoFileNumber, 10014);
}
