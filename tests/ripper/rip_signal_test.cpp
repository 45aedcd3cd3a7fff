// "dravik --rip" stopped by SIGINT or SIGTERM: the movie being written is finished and
// playable, the process exits with a failure instead of dying.
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int rip_until_signal(const std::string& out, int signal) {
    std::vector<std::string> args = {std::string(DRAVIK_BINARY_DIR) + "/ripper/dravik",
                                     "--rip",
                                     DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc",
                                     "--out",
                                     out,
                                     "--title",
                                     "1"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(RipSignal, StopsTheRowWithAPlayableMovieAndFails) {
    for (int signal : {SIGINT, SIGTERM}) {
        std::string out = testsupport::homeFile("signal-" + std::to_string(signal));
        int status = rip_until_signal(out, signal);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::vector<fs::path> movies;
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".MP4")
                movies.push_back(entry.path());
        }
        ASSERT_EQ(movies.size(), 1u);
        testsupport::MediaInfo info = testsupport::probeMedia(movies[0].string());
        ASSERT_TRUE(info.ok) << info.error;
        const testsupport::StreamInfo* video = info.stream(testsupport::StreamKind::Video);
        ASSERT_TRUE(video);
        EXPECT_GT(video->duration, 0.2);
        EXPECT_LT(video->duration, 31);
    }
}

} // namespace
