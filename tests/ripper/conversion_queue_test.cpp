#include "disc/source_selection.h"
#include "engine/engine_source.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/conversion_queue.h"
#include "ripper/engine_job.h"
#include "ripper/rip_settings.h"
#include "ripper/title_catalogue.h"
#include "tests/ripper/fake_ripper_parts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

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
        catalogue.OpenDiscPath(disc);
        catalogue.OnRowTicked(0, false);
        engine.duringRun = [this] {
            writeOutput();
            runs.push_back({engine.runs.back(),
                            registry.DefaultValue("Software\\doru\\Param\\start").value_or("")});
        };
    }

    // What the engine writes: the last argument of its run.
    void writeOutput(const char* content = "data") {
        std::ofstream(engine.runs.back().back()) << content;
    }
    std::string lastArgument(size_t run) { return runs.at(run).arguments.back(); }
    // The movie's title, which is the name it is meant to get.
    std::string titleOf(size_t run) {
        const std::vector<std::string>& arguments = runs.at(run).arguments;
        auto found = std::find(arguments.begin(), arguments.end(), "-title");
        return found == arguments.end() ? "" : *(found + 1);
    }
    bool written(const std::string& name) { return fs::is_regular_file(out + name); }
    std::string storedAudio() {
        return registry.DefaultValue("Software\\doru\\Param\\audio").value_or("");
    }
};

} // namespace

TEST_F(QueueTest, NamesRowsByListPositionAndMovesTheNumberPastThem) {
    catalogue.OnRowTicked(6, true); // chapter 2 of Title02.01
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(titleOf(0), "M4V10007");
    EXPECT_TRUE(written("M4V10007.MP4"));
    EXPECT_TRUE(written("M4V10007.THM"));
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
    EXPECT_EQ(titleOf(2), "M4V10014");
    EXPECT_TRUE(written("M4V10014.MP4"));
    EXPECT_EQ(settings.videoFileNumber, 10015);
}

// The thumbnail runs report no progress: their one frame would set the figures back to 0 %.
TEST_F(QueueTest, ThumbnailsStartThirtySecondsIntoLongTitlesAndFirstChapters) {
    catalogue.OnRowTicked(0, true); // whole title of 200 s
    catalogue.OnRowTicked(1, true); // first chapter, 60 s
    catalogue.OnRowTicked(2, true); // second chapter, 60 s
    catalogue.OnRowTicked(5, true); // first chapter, 25 s
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[1].start, "30.000000");
    EXPECT_EQ(runs[3].start, "30.000000");
    EXPECT_EQ(runs[5].start, "60.000000");
    EXPECT_EQ(runs[7].start, "0.000000");
    EXPECT_EQ(engine.reported,
              (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_EQ(ui.progressTexts[0], "Converting entire Title01.01 ...");
    EXPECT_EQ(ui.progressTexts[1], "Converting Chapter 1 in Title01.01 ...");
}

// The queue makes the figures from the frames of the row's range: the thumbnail's one picture
// reports nothing.
TEST_F(QueueTest, ProgressFiguresComeFromTheRowsFrameTotal) {
    catalogue.OnRowTicked(1, true); // chapter 1 of Title01.01: 60 s at 29.97/s, 1798 frames
    engine.duringRun = [this] {
        writeOutput();
        engine.Report(899);
    };
    queue.StartConversion();
    ASSERT_EQ(ui.figures.size(), 1u);
    EXPECT_TRUE(ui.figures[0].ends_with("; Finished: 50.00%")) << ui.figures[0];
}

// Movies copied back from a PSP, or left by a rip whose settings file was lost, hold their
// numbers: rows are numbered past them and nothing is overwritten.
TEST_F(QueueTest, RowsAreNumberedPastFilesAlreadyInTheFolder) {
    fs::create_directories(out);
    std::ofstream(out + "M4V10001.THM") << "old";
    std::ofstream(out + "m4v10003.mp4") << "old";
    std::ofstream(out + "M4V10004.MP4.part") << "not a movie name";
    catalogue.OnRowTicked(0, true);
    catalogue.OnRowTicked(2, true);
    queue.StartConversion();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(titleOf(0), "M4V10002");
    EXPECT_TRUE(written("M4V10002.THM"));
    EXPECT_EQ(titleOf(2), "M4V10005");
    EXPECT_EQ(settings.videoFileNumber, 10010); // 7 rows, two numbers passed over

    // The settings were reset: the second start writes beside the first one's movies, in the
    // numbers still free.
    settings.videoFileNumber = 10001;
    queue.StartConversion();
    EXPECT_EQ(titleOf(4), "M4V10004");
    EXPECT_EQ(titleOf(6), "M4V10007");
    EXPECT_EQ(settings.videoFileNumber, 10012);
    std::ifstream in(out + "M4V10001.THM");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

// A cancelled movie is kept only when it plays; it then gets its thumbnail, made with the
// stop forgotten. One that does not play goes, and the user is told that nothing was written.
TEST_F(QueueTest, CancelStopsAfterTheCurrentRowKeepingOnlyAMovieThatPlays) {
    for (bool plays : {true, false}) {
        SCOPED_TRACE(plays);
        settings.videoFileNumber = plays ? 10001 : 10101;
        settings.shutdown = 1;
        ui.messages.clear();
        runs.clear();
        engine.runs.clear();
        engine.stops = engine.clears = 0;
        engine.result = ENGINE_RESULT_DONE;
        queue.SetPlayableCheck([plays](const std::string&) { return plays; });
        for (int row : {0, 1, 2})
            catalogue.OnRowTicked(row, true);
        engine.duringRun = [this] {
            runs.push_back({engine.runs.back(), ""});
            writeOutput();
            if (runs.size() == 3) { // during the second row's movie
                queue.OnCancel();
                engine.result = ENGINE_RESULT_STOPPED;
            } else {
                engine.result = ENGINE_RESULT_DONE;
            }
        };
        queue.StartConversion();
        EXPECT_EQ(engine.stops, 1);
        EXPECT_EQ(ui.powerOffs, 0);
        EXPECT_FALSE(queue.IsConverting());
        const QueueOutcome& outcome = queue.Outcome();
        ASSERT_EQ(outcome.jobs.size(), 3u);
        EXPECT_EQ(outcome.jobs[0].end, JobEnd::Done);
        EXPECT_EQ(outcome.jobs[1].end, plays ? JobEnd::Stopped : JobEnd::Failed);
        EXPECT_EQ(outcome.jobs[2].end, JobEnd::NotStarted);
        if (plays) {
            ASSERT_EQ(runs.size(), 4u);  // the cancelled row still gets its thumbnail
            EXPECT_EQ(engine.clears, 2); // before each thumbnail
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(settings.videoFileNumber, 10003); // past the movie kept
            EXPECT_TRUE(written("M4V10002.MP4"));
            EXPECT_TRUE(written("M4V10002.THM"));
        } else {
            EXPECT_EQ(runs.size(), 3u);
            EXPECT_EQ(ui.messages,
                      (std::vector<std::string>{
                          "Error: Converting Chapter 1 in Title01.01 failed: it was cancelled "
                          "before a picture and its sound were converted, so nothing was "
                          "written."}));
            EXPECT_EQ(settings.videoFileNumber, 10102); // the number of the row left empty
            EXPECT_FALSE(written("M4V10102.MP4"));
            EXPECT_FALSE(written("M4V10102.THM"));
        }
    }
    // Nothing but the movies and thumbnails kept: no draft is left behind.
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_EQ(entry.path().filename().string().rfind(".dravik-", 0), std::string::npos)
            << entry.path();
}

// The engine pumps window messages while it runs, so a second Start or an Open can arrive
// inside it. The queue counts as running until StartConversion returns, the thumbnail made
// after a cancel included, and nothing enters the engine a second time.
TEST_F(QueueTest, RunningFlagHoldsForTheWholeStartAndRefusesReentry) {
    for (int row : {1, 2})
        catalogue.OnRowTicked(row, true);
    std::vector<std::string> seen;
    engine.duringRun = [&] {
        writeOutput();
        seen.push_back(std::string(queue.IsRunning() ? "running" : "idle") +
                       (queue.IsConverting() ? ", converting" : ""));
        EXPECT_TRUE(queue.StartConversion().refused);
        EXPECT_EQ(job.RunMovie(RipJob{}, settings, out + "x.MP4"), ENGINE_RESULT_NO_FILES);
        EXPECT_EQ(catalogue.OpenDiscPath(disc), DiscOpenResult::Busy);
        if (engine.runs.size() == 1)
            queue.OnCancel();
    };
    queue.StartConversion();
    EXPECT_EQ(engine.runs.size(), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"running, converting", "running"}));
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_EQ(catalogue.OpenDiscPath(disc), DiscOpenResult::SameDisc);
}

// The program may not get to save its settings once the power-off is asked for.
TEST_F(QueueTest, FinishingWithTheShutdownBoxSavesTheNumberThenPowersOff) {
    settings.shutdown = 1;
    catalogue.OnRowTicked(1, true);
    int savedNumber = 0;
    int powerOffsBeforeSaving = -1;
    ui.onQueueEnded = [&] {
        savedNumber = settings.videoFileNumber;
        powerOffsBeforeSaving = ui.powerOffs;
    };
    queue.StartConversion();
    EXPECT_EQ(savedNumber, 10008);
    EXPECT_EQ(powerOffsBeforeSaving, 0);
    EXPECT_EQ(ui.powerOffs, 1);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(QueueTest, RefusalsComeBeforeAnyConversion) {
    catalogue.OnRowTicked(1, true);
    library.id = "another disc";
    queue.StartConversion();
    library.id = "0123456789abcdef";

    std::ofstream(UserDataFolder() + "/file") << "x";
    settings.outputFolder = UserDataFolder() + "/file/sub";
    queue.StartConversion();

    settings.outputFolder = out;
    queue.SetFreeSpaceReader([](const std::string&) { return uint64_t{15} << 20; });
    settings.ChoosePreset(5); // (2 x 128 + 1024) x 60 / 8192 = 9 MB
    catalogue.OnRowTicked(2, true);
    queue.StartConversion(); // 18 MB needed
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{
                  "Information: You have changed the DVD movie disc, please reload it into the "
                  "source list.",
                  "Information: " + UserDataFolder() + "/file/sub/ is invalid directory!",
                  "Information: Free space should be over 18Mb.Please change the output folder."}));
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(queue.Outcome().refused);
    EXPECT_EQ(settings.videoFileNumber, 10001);

    for (int row = 0; row < catalogue.RowCount(); ++row)
        catalogue.OnRowTicked(row, false);
    queue.StartConversion();
    EXPECT_EQ(ui.messages.size(), 3u);

    // The disc folder went away after it was listed.
    catalogue.OnRowTicked(1, true);
    fs::remove_all(disc);
    queue.StartConversion();
    EXPECT_EQ(ui.messages.back(), "Information: " + disc + " no longer exists");
    EXPECT_TRUE(runs.empty());
}

// The jobs copy the ticked rows with the tracks picked in them, named by list position; a
// pick or a tick after Start changes nothing of the jobs.
TEST_F(QueueTest, JobsCopyTheTickedRowsWithTheirPicks) {
    catalogue.OnChoicePicked(2, kSubtitleColumn, 1);
    catalogue.OnChoicePicked(3, kAudioColumn, 1);
    catalogue.OnChoicePicked(3, kAudioColumn, 7); // no such track: the pick stays
    for (int row : {2, 3, 5})
        catalogue.OnRowTicked(row, true);
    const std::vector<RipJob> jobs = queue.AssignOutputNames();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].subtitle, 1);
    EXPECT_EQ(jobs[0].audio, 0);
    EXPECT_EQ(jobs[1].audio, 1);
    EXPECT_EQ(jobs[2].audio, 0);
    EXPECT_EQ(jobs[2].subtitle, 0);
    EXPECT_EQ(jobs[1].moviePath, out + "M4V10004.MP4");
    EXPECT_EQ(jobs[1].thumbnailPath, out + "M4V10004.THM");
    EXPECT_EQ(jobs[2].label, "Chapter 1 in Title02.01");
    EXPECT_EQ(jobs[2].titleSetIndex, 1);

    engine.duringRun = [this] {
        writeOutput();
        catalogue.OnRowTicked(6, true);
        catalogue.OnChoicePicked(3, kAudioColumn, 0);
    };
    queue.StartConversion();
    EXPECT_EQ(engine.runs.size(), 6u);
    EXPECT_EQ(queue.Outcome().jobs.size(), 3u);
    EXPECT_EQ(queue.Outcome().jobs[1].job.audio, 1);
    EXPECT_TRUE(queue.Outcome().AllDone());
}

// Both tracks of the title are named "A": the one picked is the one converted.
TEST_F(QueueTest, PickedTrackIsConvertedWhenTwoShareItsName) {
    catalogue.OnChoicePicked(1, kAudioColumn, 1);
    catalogue.OnRowTicked(1, true);
    std::vector<std::string> audio;
    engine.duringRun = [&] {
        writeOutput();
        audio.push_back(storedAudio());
    };
    queue.StartConversion();
    EXPECT_EQ(audio, (std::vector<std::string>{"1", "1"}));

    catalogue.OnChoicePicked(1, kAudioColumn, 0);
    queue.StartConversion();
    EXPECT_EQ(audio.back(), "0");
}

// A full output disk: the engine writes part of the file and fails. A title it cannot read:
// the engine reports success and writes nothing. Either way the row fails, its files are
// removed, the queue stops there and the next start reuses the number.
TEST_F(QueueTest, FailedRowRemovesItsFilesAndKeepsItsNumber) {
    const std::string diskFull = "the movie could not be written (is the output disk full?). "
                                 "The unfinished files were removed.";
    const std::string nothingRead = "nothing could be read from the title, so nothing was written.";
    struct Case {
        const char* name;
        size_t failingRun; // 0: the movie, 1: the thumbnail
        int result;
        const char* written;
        const std::string& reason;
    };
    const Case cases[] = {
        {"movie", 0, ENGINE_RESULT_FAILED, "partial", diskFull},
        {"thumbnail", 1, ENGINE_RESULT_FAILED, "partial", diskFull},
        {"empty movie", 0, ENGINE_RESULT_DONE, "", nothingRead},
        {"empty thumbnail", 1, ENGINE_RESULT_DONE, "", nothingRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.videoFileNumber = 10001;
        settings.shutdown = 1;
        ui.messages.clear();
        engine.runs.clear();
        for (int row : {1, 2})
            catalogue.OnRowTicked(row, true);
        engine.duringRun = [this, &c] {
            bool failing = engine.runs.size() - 1 == c.failingRun;
            writeOutput(failing ? c.written : "data");
            engine.result = failing ? c.result : ENGINE_RESULT_DONE;
        };
        queue.StartConversion();
        EXPECT_EQ(engine.runs.size(), c.failingRun + 1); // the second ticked row is not started
        EXPECT_FALSE(fs::exists(out + "M4V10002.MP4"));
        EXPECT_FALSE(fs::exists(out + "M4V10002.THM"));
        EXPECT_EQ(ui.messages,
                  (std::vector<std::string>{"Error: Converting Chapter 1 in Title01.01 failed: " +
                                            c.reason}));
        ASSERT_EQ(queue.Outcome().jobs.size(), 2u);
        EXPECT_EQ(queue.Outcome().jobs[0].end, JobEnd::Failed);
        EXPECT_EQ(queue.Outcome().jobs[0].reason, c.reason);
        EXPECT_EQ(queue.Outcome().jobs[1].end, JobEnd::NotStarted);
        EXPECT_FALSE(queue.IsConverting());
        EXPECT_EQ(ui.powerOffs, 0);
        EXPECT_EQ(settings.videoFileNumber, 10002);
        engine.result = ENGINE_RESULT_DONE;
    }
}

TEST_F(QueueTest, FailedMovieKeepsALeftoverThumbnail) {
    fs::create_directories(out);
    std::ofstream(out + "M4V10002.THM") << "old";
    catalogue.OnRowTicked(1, true);
    engine.result = ENGINE_RESULT_FAILED;
    queue.StartConversion();
    EXPECT_EQ(titleOf(0), "M4V10003");
    EXPECT_TRUE(fs::exists(out + "M4V10002.THM"));
    EXPECT_FALSE(fs::exists(out + "M4V10003.MP4"));
    EXPECT_EQ(queue.Outcome().Count(JobEnd::Failed), 1);
}

// The selection travels with the run: a settings store that cannot be written does not
// matter to it.
TEST_F(QueueTest, ASettingsStoreThatCannotBeWrittenDoesNotStopTheRip) {
    std::string blocked = UserDataFolder() + "/blocked";
    std::ofstream(blocked) << "a file where the registry's folder should be";
    CRegistry unwritable(blocked + "/registry");
    CEngineJob blockedJob{engine, unwritable, UserCacheFolder() + "/dravik/video.avs"};
    CConversionQueue blockedQueue{catalogue, settings, blockedJob, ui, ui, ui};
    catalogue.OnRowTicked(1, true);
    blockedQueue.StartConversion();
    EXPECT_EQ(engine.runs.size(), 2u);
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Successful:      Conversion Finished !      "}));
    EXPECT_EQ(settings.videoFileNumber, 10008);
}

namespace {

// Serves the placeholder path for the fake engines: it keeps the selection it was last
// handed, as the DVD source does.
struct SelectionKeepingSource : engine::EngineSource, ISourceSelectionTarget {
    SourceSelection selection;
    void SelectSource(const SourceSelection& chosen) override { selection = chosen; }
    int open(AVFormatContext*) override { return 0; }
    int read_packet(AVPacket*) override { return -1; }
};

} // namespace

// Two windows' queues in one process, writing into one folder, the second started from inside
// the first one's engine run (as its message pump would deliver the click). Each run reads
// the selection of its own job, and the two movies get two numbers although both queues
// named their rows from the same empty folder.
TEST_F(QueueTest, TwoQueuesInOneProcessKeepTheirSelectionsAndTheirNumbers) {
    const std::string placeholder = UserCacheFolder() + "/dravik/video.avs";
    SelectionKeepingSource source;
    engine::register_source(placeholder, &source);
    RecordingEngine otherEngine;
    RipSettings otherSettings;
    otherSettings.outputFolder = out;
    CTitleCatalogue otherCatalogue{library, ui, ui};
    otherCatalogue.OpenDiscPath(disc);
    CEngineJob otherJob{otherEngine, registry, placeholder};
    CConversionQueue otherQueue{otherCatalogue, otherSettings, otherJob, ui, ui, ui};
    otherCatalogue.OnRowTicked(0, false);
    otherCatalogue.OnRowTicked(4, true); // Title02.01, named M4V10003 from 9999
    otherSettings.videoFileNumber = 9999;
    catalogue.OnRowTicked(2, true); // chapter 2 of Title01.01 (from 60 s), named M4V10003 too
    // What each engine "converts": the title set and start of the selection its source holds
    // when the run begins.
    auto selected = [&source] {
        return std::to_string(source.selection.titleSetIndex) + "@" +
               std::to_string(static_cast<int>(source.selection.start));
    };
    otherEngine.duringRun = [&] { std::ofstream(otherEngine.runs.back().back()) << selected(); };
    engine.duringRun = [&] {
        std::string converted = selected();
        if (engine.runs.size() == 1)
            otherQueue.StartConversion();
        std::ofstream(engine.runs.back().back()) << converted;
    };
    queue.StartConversion();
    engine::register_source(placeholder, nullptr);

    // The queue that finished first kept M4V10003; the other one's movie took the next free
    // number, its thumbnail with it.
    std::set<std::string> movies;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".MP4") {
            std::ifstream in(entry.path());
            std::string content;
            in >> content;
            movies.insert(entry.path().filename().string() + "=" + content);
        }
    }
    EXPECT_EQ(movies, (std::set<std::string>{"M4V10003.MP4=1@0", "M4V10004.MP4=0@60"}));
    EXPECT_TRUE(written("M4V10003.THM"));
    EXPECT_TRUE(written("M4V10004.THM"));
    EXPECT_EQ(queue.Outcome().jobs[0].job.moviePath, out + "M4V10004.MP4");
    EXPECT_EQ(settings.videoFileNumber, 10008); // past all seven rows
    EXPECT_EQ(ui.messages,
              std::vector<std::string>(2, "Successful:      Conversion Finished !      "));
}

// A range whose end lies within a frame of its title's end, or past it (the slider counts whole
// seconds), is converted to the end of the title: no "-t" that the source could fall short of.
TEST_F(QueueTest, ARangeEndingAtItsTitlesEndGoesToTheEnd) {
    struct Case {
        int row;
        double start, end;
        const char* length; // the "-t" value, or "" for none
    };
    const Case cases[] = {
        {0, 190, 199.99, ""}, // a title of 200 s, within a frame of its end
        {3, 150, 200.6, ""},  // its last chapter, dragged past the end
        {2, 70, 119.99, "49.99"},
        {6, 31, 99.9, "68.90"}, // the second title's last chapter ends at 100 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        runs.clear();
        for (int i = 0; i < catalogue.RowCount(); ++i)
            catalogue.OnRowTicked(i, i == c.row);
        catalogue.OnRowSelected(c.row);
        catalogue.OnRangeChanged(c.start, c.end);
        queue.StartConversion();
        ASSERT_EQ(runs.size(), 2u);
        const std::vector<std::string>& movie = runs[0].arguments;
        auto t = std::find(movie.begin(), movie.end(), "-t");
        EXPECT_EQ(t == movie.end() ? "" : *(t + 1), c.length);
    }
}

// An output folder that cannot be written is said before the rip, and one that goes away
// during it is named as the reason: neither is blamed on the disc.
TEST_F(QueueTest, AnOutputFolderThatCannotBeWrittenIsNamedAsTheReason) {
    catalogue.OnRowTicked(1, true);
    settings.outputFolder = "/proc/";
    queue.StartConversion();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].starts_with("Information: /proc/ cannot be written to ("))
        << ui.messages[0];
    EXPECT_TRUE(engine.runs.empty());

    ui.messages.clear();
    settings.outputFolder = out;
    engine.duringRun = [this] { fs::remove_all(out); };
    queue.StartConversion();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Error: Converting Chapter 1 in Title01.01 "
                                                     "failed: the output folder " +
                                                     out + " is gone."}));
    EXPECT_EQ(settings.videoFileNumber, 10002);
}
