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
    std::string placeholder = UserCacheFolder() + "/dravik/video.avs";
    CEngineJob job{engine, registry, placeholder};

    EngineJobTest() { job.SetThreads(1); }

    std::string param(const char* name) {
        return registry.DefaultValue(std::string("Software\\doru\\Param\\") + name)
            .value_or("<none>");
    }
};

} // namespace

TEST_F(EngineJobTest, MovieVectorWithTheDefaults) {
    job.SetAspect("4:3");
    job.SetOutputPath("/out/M4V10003.MP4");
    EXPECT_EQ(job.BuildConvertArgs(), 2);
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
                                          "768",        "/out/M4V10003.MP4"}));
    EXPECT_EQ(job.Arguments().At(0), "dravik");
}

TEST_F(EngineJobTest, MovieVectorOptionalParts) {
    job.SetAspect("16:9");
    job.SetOutputPath("M4V10001.MP4");
    job.SetFrameRate(30000.0 / 1001.0);
    job.SetVideoBitrate(640);
    job.SetChannels(1);
    job.SetAudioBitrate(48);
    job.SetStart(12.5);
    job.SetEnd(40.254);
    job.BuildConvertArgs();
    EXPECT_EQ(
        engine.runs.back(),
        (Vector{"-i",        placeholder,  "-title",  "M4V10001", "-f",          "psp",     "-r",
                "29.970030", "-fixaspect", "-aspect", "16:9",     "-s",          "320X240", "-vol",
                "100",       "-b",         "640",     "-ac",      "1",           "-ar",     "48000",
                "-ab",       "48",         "-t",      "27.75",    "M4V10001.MP4"}));
    job.SetVideoBitrate(1024);
    job.BuildConvertArgs();
    EXPECT_EQ(engine.runs.back()[23], "-muxvb");
    EXPECT_EQ(engine.runs.back()[24], "768");
}

// The thumbnail is one picture: it runs on one thread whatever the movie uses.
TEST_F(EngineJobTest, MovieRunsOnTheThreadsAskedForAndTheThumbnailOnOne) {
    job.SetOutputPath("/out/M4V10003.MP4");
    job.SetThreads(2);
    job.BuildConvertArgs();
    Vector movie = engine.runs.back();
    ASSERT_GE(movie.size(), 4u);
    EXPECT_EQ((Vector{movie.begin(), movie.begin() + 4}),
              (Vector{"-i", placeholder, "-threads", "2"}));
    job.BuildThumbnailArgs("/out/M4V10003.THM", 160, 120);
    for (const std::string& argument : engine.runs.back())
        EXPECT_NE(argument, "-threads");
    EXPECT_GE(CoreCount(), 1);
    EXPECT_LE(CoreCount(), 16);
}

TEST_F(EngineJobTest, ThumbnailVectorStartsFromAnEmptyVector) {
    job.SetAspect("4:3");
    job.SetOutputPath("/out/M4V10003.MP4");
    job.BuildConvertArgs();
    job.SetFrameRateIndex(0);
    engine.result = 0;
    EXPECT_FALSE(job.BuildThumbnailArgs("/out/M4V10003.THM", 160, 120));
    EXPECT_EQ(engine.runs.back(),
              (Vector{"-i", placeholder, "-r", "23.976024", "-an", "-vframes", "1", "-fixaspect",
                      "-s", "160X120", "-f", "singlejpeg", "/out/M4V10003.THM"}));
    engine.result = 2;
    EXPECT_TRUE(job.BuildThumbnailArgs("/out/M4V10003.THM", 160, 120));
}

TEST_F(EngineJobTest, WritesTheSelectionForTheDvdSource) {
    job.SetDiscPath("/media/DISC/");
    job.SetAudio(1);
    job.SetSubtitle(2);
    job.SetTitleIndex(4);
    job.SetTitleSetIndex(1);
    job.SetStart(2.5);
    job.SetEnd(10);
    job.SetFrameRateIndex(3);
    EXPECT_EQ(job.WriteSourceSelection(), placeholder);
    EXPECT_TRUE(std::filesystem::is_regular_file(placeholder));
    EXPECT_EQ(param("path"), "/media/DISC/");
    EXPECT_EQ(param("audio"), "1");
    EXPECT_EQ(param("subtitle"), "2");
    EXPECT_EQ(param("title set"), "4");
    EXPECT_EQ(param("title"), "1");
    EXPECT_EQ(param("start"), "2.500000");
    EXPECT_EQ(param("end"), "10.000000");
    EXPECT_EQ(param("force"), "0");
    EXPECT_EQ(param("synth"), "0");
    EXPECT_EQ(param("fps"), "3");
}

// The engine would read the previous selection: it is not run.
TEST(EngineJob, WithoutAPlaceholderTheRegistryIsLeftAloneAndTheEngineDoesNotRun) {
    RecordingEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    registry.SetDefaultValue("Software\\doru\\Param\\start", "old");
    std::string blocked = UserCacheFolder() + "/file";
    {
        std::FILE* f = std::fopen(blocked.c_str(), "w");
        std::fclose(f);
    }
    CEngineJob job(engine, registry, blocked + "/video.avs");
    job.SetStart(5);
    job.SetOutputPath("/out/a.MP4");
    EXPECT_EQ(job.BuildConvertArgs(), ENGINE_RESULT_NO_FILES);
    EXPECT_FALSE(job.SelectionStored());
    EXPECT_EQ(registry.DefaultValue("Software\\doru\\Param\\start"), "old");
    EXPECT_TRUE(engine.runs.empty());
    EXPECT_FALSE(job.BuildThumbnailArgs("/out/a.THM", 160, 120));
    EXPECT_TRUE(engine.runs.empty());
    job.Stop();
    EXPECT_EQ(engine.stops, 1);
}
