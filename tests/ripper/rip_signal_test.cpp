// "dravik --rip" stopped by SIGINT or SIGTERM: the movie being written is finished and
// playable, the process exits with a failure instead of dying.
#include "tests/support/media_probe.h"
#include "tests/support/program_run.h"
#include "tests/support/test_environment.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The signal goes once the movie (a hidden draft until it is done) holds a few of its 1.2 MB,
// so it comes mid-rip whether the machine is quiet (the whole rip takes about a second) or
// loaded.
bool movieUnderWay(const std::string& out) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(out, error)) {
        if (entry.path().filename().string().ends_with("-movie") &&
            entry.file_size(error) >= 200 * 1024)
            return true;
    }
    return false;
}

int rip_until_signal(const std::string& out, int signal) {
    return testsupport::runProgram({std::string(DRAVIK_BINARY_DIR) + "/ripper/dravik", "--rip",
                                    DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc", "--out", out,
                                    "--title", "1"},
                                   signal, [out] { return movieUnderWay(out); });
}

// Each stopped rip keeps its movie and saves the number past it, so the next rip, into
// another folder, takes the next number.
TEST(RipSignal, StopsTheRowWithAPlayableMovieSavesTheNumberAndFails) {
    std::vector<int> numbers;
    for (int signal : {SIGINT, SIGTERM}) {
        std::string out = testsupport::homeFile("signal-" + std::to_string(signal));
        fs::remove_all(out);
        int status = rip_until_signal(out, signal);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::vector<fs::path> movies;
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".MP4")
                movies.push_back(entry.path());
        }
        ASSERT_EQ(movies.size(), 1u);
        numbers.push_back(std::stoi(movies[0].stem().string().substr(3)));
        testsupport::MediaInfo info = testsupport::probeMedia(movies[0].string());
        ASSERT_TRUE(info.ok) << info.error;
        const testsupport::StreamInfo* video = info.stream(testsupport::StreamKind::Video);
        ASSERT_TRUE(video);
        EXPECT_GT(video->duration, 0.2);
        EXPECT_LT(video->duration, 31);
    }
    EXPECT_EQ(numbers[1], numbers[0] + 1);
}

} // namespace
