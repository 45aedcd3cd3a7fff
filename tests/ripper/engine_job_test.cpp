/*
 * Tests how CEngineJob turns a RipJob and RipSettings into the argument vector that a
 * RecordingEngine records, and the selection it stores under Software\doru\Param in the current
 * user's registry. Each test builds the job on the fixture's engine, registry and placeholder
 * path, then calls RunMovie or RunThumbnail. It then compares engine.runs.back() or reads the
 * stored values back through param. A job whose placeholder cannot be written stores nothing and
 * never reaches the engine.
 */
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/engine_job.h"
#include "tests/ripper/fake_ripper_parts.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Vector = std::vector<std::string>;

struct EngineJobTest : testing::Test {
    RecordingEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    // The job writes this file on a run, as the DVD test checks, so the cache folder must be
    // writable.
    std::string placeholder = UserCacheFolder() + "/dravik/video.avs";
    CEngineJob job{engine, registry, placeholder};
    RipJob rip;
    RipSettings settings;

    // The settings of the engine job's own defaults: 320 x 240 at 29.97 frames a second,
    // 768 kbit/s of video, 64 kbit/s of stereo sound at full volume.
    EngineJobTest() {
        // With one thread, no "-threads" pair appears, as the defaults vector below shows. The
        // threads test sets 2 to see the pair.
        job.SetThreads(1);
        settings.videoBitrate = 768;
        settings.audioBitrate = 64;
        rip.moviePath = "/out/M4V10003.MP4";
        rip.toTitleEnd = true;
    }

    std::string param(const char* name) {
        return registry.DefaultValue(std::string("Software\\doru\\Param\\") + name)
            .value_or("<none>");
    }
};

} // namespace

// The movie is written to its draft and titled after the name it is to get.
TEST_F(EngineJobTest, MovieVectorWithTheDefaults) {
    settings.ChooseAspect(0);
    // RunMovie passes on the engine's result, which is 2 unless a test sets
    // RecordingEngine::result.
    EXPECT_EQ(job.RunMovie(rip, settings, "/out/.dravik-x-movie"), 2);
    // The title is the movie's name without folder or extension: "/out/M4V10003.MP4" gives
    // "M4V10003". The last argument is the draft path passed in, not the movie path.
    EXPECT_EQ(engine.runs.back(), (Vector{"-i",         placeholder,
                                          "-title",     "M4V10003",
                                          "-f",         "psp",
                                          "-r",         "29.970030",
                                          "-fixaspect", "-aspect",
                                          "4:3",        "-s",
                                          "320X240",    "-vol",
                                          "100",        "-b",
                                          "768",        "-ac",
                                          "2",          "-ar",
                                          "48000",      "-ab",
                                          "64",         "-muxvb",
                                          "768",        "/out/.dravik-x-movie"}));
    // The program name sits in front of the vector. RecordingEngine::Run drops argv[0], so it
    // shows only here.
    EXPECT_EQ(job.Arguments().At(0), "dravik");
}

// Aspect 1 gives "16:9", one channel gives "-ac 1", and a set end adds "-t" with the range length:
// 40.254 - 12.5 = 27.754, written "27.75". At 640 kbit/s the vector has no "-muxvb".
TEST_F(EngineJobTest, MovieVectorOptionalParts) {
    settings.ChooseAspect(1);
    rip.moviePath = "M4V10001.MP4";
    settings.videoBitrate = 640;
    settings.channels = 1;
    settings.audioBitrate = 48;
    rip.start = 12.5;
    rip.end = 40.254;
    rip.toTitleEnd = false;
    job.RunMovie(rip, settings, "M4V10001.MP4");
    EXPECT_EQ(
        engine.runs.back(),
        (Vector{"-i",        placeholder,  "-title",  "M4V10001", "-f",          "psp",     "-r",
                "29.970030", "-fixaspect", "-aspect", "16:9",     "-s",          "320X240", "-vol",
                "100",       "-b",         "640",     "-ac",      "1",           "-ar",     "48000",
                "-ab",       "48",         "-t",      "27.75",    "M4V10001.MP4"}));
    // At 1024 kbit/s "-muxvb" comes back at index 23, ahead of "-t", and its value is still "768",
    // not the bitrate.
    settings.videoBitrate = 1024;
    job.RunMovie(rip, settings, "M4V10001.MP4");
    EXPECT_EQ(engine.runs.back()[23], "-muxvb");
    EXPECT_EQ(engine.runs.back()[24], "768");
}

// The thumbnail is one picture: it runs on one thread whatever the movie uses.
TEST_F(EngineJobTest, MovieRunsOnTheThreadsAskedForAndTheThumbnailOnOne) {
    job.SetThreads(2);
    job.RunMovie(rip, settings, "/out/M4V10003.MP4");
    Vector movie = engine.runs.back();
    ASSERT_GE(movie.size(), 4u);
    // The threads pair comes right after the input, before "-title".
    EXPECT_EQ((Vector{movie.begin(), movie.begin() + 4}),
              (Vector{"-i", placeholder, "-threads", "2"}));
    job.RunThumbnail(rip, settings, 0, "/out/M4V10003.THM");
    for (const std::string& argument : engine.runs.back())
        EXPECT_NE(argument, "-threads");
    // The engine's thread count is expected to lie between 1 and 16 on any test machine.
    EXPECT_GE(CoreCount(), 1);
    EXPECT_LE(CoreCount(), 16);
}

TEST_F(EngineJobTest, ThumbnailVectorStartsFromAnEmptyVector) {
    // The movie run leaves the job having built a vector once. None of its arguments may reach the
    // thumbnail vector below.
    job.RunMovie(rip, settings, "/out/M4V10003.MP4");
    settings.frameRateIndex = 0;
    engine.result = 0;
    // The thumbnail's time, 30 s, is not in the arguments. It goes to the registry's "start"
    // value, read back below as "30.000000".
    EXPECT_EQ(job.RunThumbnail(rip, settings, 30, "/out/M4V10003.THM"), 0);
    // Frame rate index 0 gives "23.976024". The thumbnail has no sound ("-an"), one frame at
    // 160X120 and the "singlejpeg" format.
    EXPECT_EQ(engine.runs.back(),
              (Vector{"-i", placeholder, "-r", "23.976024", "-an", "-vframes", "1", "-fixaspect",
                      "-s", "160X120", "-f", "singlejpeg", "/out/M4V10003.THM"}));
    EXPECT_EQ(param("start"), "30.000000");
}

TEST_F(EngineJobTest, WritesTheSelectionForTheDvdSource) {
    rip.discPath = "/media/DISC/";
    rip.audio = 1;
    rip.subtitle = 2;
    rip.titleIndex = 4;
    rip.titleSetIndex = 1;
    rip.start = 2.5;
    rip.end = 10;
    rip.toTitleEnd = false;
    settings.frameRateIndex = 3;
    job.RunMovie(rip, settings, "/out/M4V10003.MP4");
    // The placeholder file must exist after a run, since the engine reads it as its input.
    EXPECT_TRUE(std::filesystem::is_regular_file(placeholder));
    EXPECT_EQ(param("path"), "/media/DISC/");
    EXPECT_EQ(param("audio"), "1");
    EXPECT_EQ(param("subtitle"), "2");
    EXPECT_EQ(param("title set"), "4");
    EXPECT_EQ(param("title"), "1");
    // Times are stored with six decimals, as the textual form of a double.
    EXPECT_EQ(param("start"), "2.500000");
    EXPECT_EQ(param("end"), "10.000000");
    EXPECT_EQ(param("force"), "0");
    EXPECT_EQ(param("synth"), "0");
    // The stored "fps" is the settings' frame rate index, not a rate.
    EXPECT_EQ(param("fps"), "3");

    // A range to the title's end hands the DVD source an end of 0: all the title holds.
    rip.toTitleEnd = true;
    job.RunMovie(rip, settings, "/out/M4V10003.MP4");
    EXPECT_EQ(param("end"), "0.000000");
    for (const std::string& argument : engine.runs.back())
        EXPECT_NE(argument, "-t");
}

// The engine would read the previous selection: it is not run.
TEST(EngineJob, WithoutAPlaceholderTheRegistryIsLeftAloneAndTheEngineDoesNotRun) {
    // The job's placeholder lies under a regular file, so that folder and the file in it cannot be
    // created.
    RecordingEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    // A value from an earlier selection, which must survive the failed run.
    registry.SetDefaultValue("Software\\doru\\Param\\start", "old");
    std::string blocked = UserCacheFolder() + "/file";
    {
        std::FILE* f = std::fopen(blocked.c_str(), "w");
        std::fclose(f);
    }
    CEngineJob job(engine, registry, blocked + "/video.avs");
    RipJob rip;
    rip.start = 5;
    RipSettings settings;
    // The failure is reported before any registry write or engine run, checked by the three lines
    // after.
    EXPECT_EQ(job.RunMovie(rip, settings, "/out/a.MP4"), ENGINE_RESULT_NO_FILES);
    EXPECT_FALSE(job.SelectionStored());
    EXPECT_EQ(registry.DefaultValue("Software\\doru\\Param\\start"), "old");
    EXPECT_TRUE(engine.runs.empty());
    EXPECT_EQ(job.RunThumbnail(rip, settings, 5, "/out/a.THM"), ENGINE_RESULT_NO_FILES);
    EXPECT_TRUE(engine.runs.empty());
    // Stop still reaches the engine's RequestStop though nothing ran.
    job.Stop();
    EXPECT_EQ(engine.stops, 1);
}
