#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/conversion_queue.h"
#include "ripper/engine_job.h"
#include "ripper/rip_settings.h"
#include "ripper/title_catalogue.h"
#include "tests/ripper/fake_ripper_parts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct EngineRun {
    std::vector<std::string> arguments;
    std::string start;
};

struct QueueTest : testing::Test {
    FakeDiscLibrary library;
    RecordingUi ui;
    RecordingEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    RipSettings settings;
    CTitleCatalogue catalogue{library, ui, ui};
    CEngineJob job{engine, registry, UserCacheFolder() + "/dravik/video.avs"};
    CConversionQueue queue{catalogue, settings, job, ui, ui, ui};
    std::string disc = UserConfigFolder() + "/disc/";
    std::string out = UserDataFolder() + "/" +
                      testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::vector<EngineRun> runs;

    QueueTest() {
        fs::create_directories(disc);
        settings.outputFolder = out;
        library.sets = {{{200, {{0, 60}, {60, 120}, {120, 200}}, {"A", "A"}, {"S"}}},
                        {{100, {{0, 25}, {25, 100}}, {"B"}, {}}}};
        catalogue.OpenDiscFolder(disc);
        catalogue.Row(0).checked = 0;
        engine.duringRun = [this] {
            runs.push_back({engine.runs.back(),
                            registry.DefaultValue("Software\\doru\\Param\\start").value_or("")});
        };
    }

    std::string lastArgument(size_t run) { return runs.at(run).arguments.back(); }
};

} // namespace

TEST_F(QueueTest, NamesRowsByListPositionAndMovesTheNumberPastThem) {
    catalogue.Row(6).checked = 1; // chapter 2 of Title02.01
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(lastArgument(0), out + "M4V10007.MP4");
    EXPECT_EQ(lastArgument(1), out + "M4V10007.THM");
    EXPECT_EQ(runs[0].start, "25.000000");
    EXPECT_EQ(runs[1].start, "25.000000");
    EXPECT_EQ(ui.progressTexts,
              (std::vector<std::string>{"Converting Chapter 2 in Title02.01 ..."}));
    EXPECT_EQ(settings.videoFileNumber, 10008);
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Successful:      Conversion Finished !      "}));
    EXPECT_EQ(ui.powerOffs, 0);

    // A second start names the same row after the first start's files.
    queue.StartConversion();
    EXPECT_EQ(lastArgument(2), out + "M4V10014.MP4");
    EXPECT_EQ(settings.videoFileNumber, 10015);
}

TEST_F(QueueTest, ThumbnailsStartThirtySecondsIntoLongTitlesAndFirstChapters) {
    catalogue.Row(0).checked = 1; // whole title of 200 s
    catalogue.Row(1).checked = 1; // first chapter, 60 s
    catalogue.Row(2).checked = 1; // second chapter, 60 s
    catalogue.Row(5).checked = 1; // first chapter, 25 s
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[1].start, "30.000000");
    EXPECT_EQ(runs[3].start, "30.000000");
    EXPECT_EQ(runs[5].start, "60.000000");
    EXPECT_EQ(runs[7].start, "0.000000");
    EXPECT_EQ(ui.progressTexts[0], "Converting entire Title01.01 ...");
    EXPECT_EQ(ui.progressTexts[1], "Converting Chapter 1 in Title01.01 ...");
}

TEST_F(QueueTest, LeftoverThumbnailIsKept) {
    fs::create_directories(out);
    std::ofstream(out + "M4V10001.THM") << "old";
    catalogue.Row(0).checked = 1;
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 1u);
    std::ifstream in(out + "M4V10001.THM");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

TEST_F(QueueTest, CancelStopsAfterTheCurrentRowWithoutTheFinishMessage) {
    settings.shutdown = 1;
    for (int row : {0, 1, 2})
        catalogue.Row(row).checked = 1;
    engine.duringRun = [this] {
        runs.push_back({engine.runs.back(), ""});
        if (runs.size() == 3)
            queue.OnCancel(); // during the second row's movie
    };
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 4u); // the cancelled row still gets its thumbnail
    EXPECT_EQ(lastArgument(3), out + "M4V10002.THM");
    EXPECT_EQ(engine.stops, 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.powerOffs, 0);
    EXPECT_EQ(settings.videoFileNumber, 10002);
    EXPECT_FALSE(queue.IsConverting());
}

TEST_F(QueueTest, FinishingWithTheShutdownBoxPowersOff) {
    settings.shutdown = 1;
    catalogue.Row(1).checked = 1;
    queue.StartConversion();
    EXPECT_EQ(ui.powerOffs, 1);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(QueueTest, RefusalsComeBeforeAnyConversion) {
    catalogue.Row(1).checked = 1;
    library.id = "another disc";
    queue.StartConversion();
    library.id = "0123456789abcdef";

    std::ofstream(UserDataFolder() + "/file") << "x";
    settings.outputFolder = UserDataFolder() + "/file/sub";
    queue.StartConversion();

    settings.outputFolder = out;
    queue.SetFreeSpaceReader([](const std::string&) { return uint64_t{15} << 20; });
    settings.ChoosePreset(5); // (2 x 128 + 1024) x 60 / 8192 = 9 MB
    catalogue.Row(2).checked = 1;
    queue.StartConversion(); // 18 MB needed
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{
                  "Information: You have changed the DVD movie disc, please reload it into the "
                  "source list.",
                  "Information: " + UserDataFolder() + "/file/sub/ is invalid directory!",
                  "Information: Free space should be over 18Mb.Please change the output folder."}));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(settings.videoFileNumber, 10001);

    for (auto& row : catalogue.Rows())
        const_cast<CTreeGridRowInfo&>(row).checked = 0;
    queue.StartConversion();
    EXPECT_EQ(ui.messages.size(), 3u);
}

TEST_F(QueueTest, AudioAndSubtitleChoicesFollowTheCells) {
    catalogue.Row(1).texts[kAudioColumn] = "A"; // two tracks with the same name: the first
    catalogue.Row(2).texts[kSubtitleColumn] = "S";
    catalogue.Row(3).texts[kAudioColumn] = "unknown";
    catalogue.Row(3).item->audio = 1;
    queue.AssignOutputNames();
    EXPECT_EQ(catalogue.Rows()[1].item->audio, 0);
    EXPECT_EQ(catalogue.Rows()[2].item->subtitle, 1);
    EXPECT_EQ(catalogue.Rows()[3].item->audio, 1);
    EXPECT_EQ(catalogue.Rows()[5].item->audio, 0);
    EXPECT_EQ(catalogue.Rows()[5].item->subtitle, 0);
    EXPECT_EQ(catalogue.Rows()[4].item->outputPath, out + "M4V10005.MP4");
}

// A full output disk: the engine writes part of the file and fails. The row fails, its files
// are removed, the queue stops there and the next start reuses the number.
TEST_F(QueueTest, FailedRowRemovesItsFilesAndKeepsItsNumber) {
    struct Case {
        const char* name;
        size_t failingRun; // 0: the movie, 1: the thumbnail
        size_t runsMade;
    };
    for (const Case& c : {Case{"movie", 0, 1}, Case{"thumbnail", 1, 2}}) {
        SCOPED_TRACE(c.name);
        settings.videoFileNumber = 10001;
        settings.shutdown = 1;
        ui.messages.clear();
        engine.runs.clear();
        for (int row : {1, 2})
            catalogue.Row(row).checked = 1;
        engine.duringRun = [this, c] {
            std::ofstream(engine.runs.back().back()) << "partial";
            engine.result =
                engine.runs.size() - 1 == c.failingRun ? ENGINE_RESULT_FAILED : ENGINE_RESULT_DONE;
        };
        queue.StartConversion();
        EXPECT_EQ(engine.runs.size(), c.runsMade); // the second ticked row is not started
        EXPECT_FALSE(fs::exists(out + "M4V10002.MP4"));
        EXPECT_FALSE(fs::exists(out + "M4V10002.THM"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "Error: Converting Chapter 1 in Title01.01 failed: the movie "
                                  "could not be written (is the output disk full?). The "
                                  "unfinished files were removed.");
        EXPECT_TRUE(queue.RowFailed());
        EXPECT_FALSE(queue.IsConverting());
        EXPECT_EQ(ui.powerOffs, 0);
        EXPECT_EQ(settings.videoFileNumber, 10002);
        engine.result = ENGINE_RESULT_DONE;
    }
}

TEST_F(QueueTest, FailedMovieKeepsALeftoverThumbnail) {
    fs::create_directories(out);
    std::ofstream(out + "M4V10002.THM") << "old";
    catalogue.Row(1).checked = 1;
    engine.result = ENGINE_RESULT_FAILED;
    queue.StartConversion();
    EXPECT_TRUE(fs::exists(out + "M4V10002.THM"));
    EXPECT_TRUE(queue.RowFailed());
}

// The settings folder cannot take the selection: the engine would read the previous one.
TEST_F(QueueTest, SelectionThatCannotBeStoredFailsTheRowWithoutRunningTheEngine) {
    std::string blocked = UserDataFolder() + "/blocked";
    std::ofstream(blocked) << "a file where the registry's folder should be";
    CRegistry unwritable(blocked + "/registry");
    CEngineJob blockedJob{engine, unwritable, UserCacheFolder() + "/dravik/video.avs"};
    CConversionQueue blockedQueue{catalogue, settings, blockedJob, ui, ui, ui};
    catalogue.Row(1).checked = 1;
    blockedQueue.StartConversion();
    EXPECT_TRUE(engine.runs.empty());
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{
                  "Error: Converting Chapter 1 in Title01.01 failed: the title choice could not "
                  "be stored for the DVD source (is the settings folder full or read-only?)."}));
    EXPECT_EQ(settings.videoFileNumber, 10002); // the failed row's number
}
