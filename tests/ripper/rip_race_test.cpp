// "dravik --rip" run side by side, killed and stopped: each rip writes its own title under a
// number of its own, and the output folder never holds a movie that does not play.
#include "tests/support/media_probe.h"
#include "tests/support/program_run.h"
#include "tests/support/test_environment.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kDisc = DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc";

// Title 3 (6 s, its pictures numbered from 1000) and the 2 s title from 3500 of the disc, the
// third and fifth of its list (which leaves out the title shorter than a second).
struct Title {
    int number;
    double seconds;
    int firstPicture;
};
constexpr Title kSixSeconds{3, 6, 1000};
constexpr Title kTwoSeconds{5, 2, 3500};

std::vector<std::string> ripArguments(const std::string& out, int title) {
    return {std::string(DRAVIK_BINARY_DIR) + "/ripper/dravik",
            "--rip",
            kDisc,
            "--out",
            out,
            "--title",
            std::to_string(title)};
}

int rip(const std::string& out, int title) {
    return runProgram(ripArguments(out, title));
}

// The movies of the folder by number; hidden drafts are listed under -1.
std::multimap<int, fs::path> folderMovies(const std::string& out) {
    std::multimap<int, fs::path> movies;
    for (const auto& entry : fs::directory_iterator(out)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("."))
            movies.emplace(-1, entry.path());
        else if (entry.path().extension() == ".MP4")
            movies.emplace(std::stoi(name.substr(3, 5)), entry.path());
    }
    return movies;
}

// The movie plays: both streams, and the first picture tells which title it shows.
void expectMovieOf(const fs::path& movie, const Title& title) {
    SCOPED_TRACE(movie.string());
    MediaInfo info = probeMedia(movie.string());
    ASSERT_TRUE(info.ok) << info.error;
    const StreamInfo* video = info.stream(StreamKind::Video);
    ASSERT_TRUE(video);
    ASSERT_TRUE(info.stream(StreamKind::Audio));
    EXPECT_NEAR(video->duration, title.seconds, 0.2);
    std::vector<int> first = readFrameIndices(movie.string(), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0], title.firstPicture, 2);
    JpegSize thumbnail = readJpegSize(fs::path(movie).replace_extension(".THM").string());
    EXPECT_TRUE(thumbnail.ok) << thumbnail.error;
}

// Rounds of the side-by-side test; DRAVIK_RACE_ROUNDS asks for more by hand.
int raceRounds() {
    const char* rounds = std::getenv("DRAVIK_RACE_ROUNDS");
    return rounds ? std::max(1, std::atoi(rounds)) : 3;
}

} // namespace

// Two rips started together into one folder, of two titles and then of one title twice: two
// movies of the right titles and lengths under two numbers, each with its thumbnail.
TEST(RipRace, RipsStartedTogetherWriteTheirOwnTitlesUnderTwoNumbers) {
    struct Pair {
        const char* name;
        Title first, second;
    };
    for (const Pair& pair : {Pair{"two titles", kSixSeconds, kTwoSeconds},
                             Pair{"one title twice", kTwoSeconds, kTwoSeconds}}) {
        for (int round = 0; round < raceRounds(); ++round) {
            SCOPED_TRACE(std::string(pair.name) + ", round " + std::to_string(round));
            std::string out = homeFile("race-" + std::to_string(round));
            fs::remove_all(out);
            int status[2] = {-1, -1};
            std::thread other([&] { status[1] = rip(out, pair.second.number); });
            status[0] = rip(out, pair.first.number);
            other.join();
            EXPECT_TRUE(WIFEXITED(status[0]) && WEXITSTATUS(status[0]) == 0);
            EXPECT_TRUE(WIFEXITED(status[1]) && WEXITSTATUS(status[1]) == 0);
            std::multimap<int, fs::path> movies = folderMovies(out);
            ASSERT_EQ(movies.size(), 2u);
            ASSERT_EQ(movies.count(-1), 0u) << "no draft is left";
            std::vector<fs::path> byLength;
            for (const auto& [number, path] : movies)
                byLength.push_back(path);
            if (probeMedia(byLength[0].string()).duration >
                probeMedia(byLength[1].string()).duration)
                std::swap(byLength[0], byLength[1]);
            bool firstIsShorter = pair.first.seconds <= pair.second.seconds;
            expectMovieOf(byLength[firstIsShorter ? 0 : 1], pair.first);
            expectMovieOf(byLength[firstIsShorter ? 1 : 0], pair.second);
        }
    }
}

// SIGKILL at random moments of a rip, of the movie or its thumbnail: what the folder holds
// under a movie's name always plays, and the next rip takes the next free number and clears
// the drafts the killed rips left.
TEST(RipRace, AKilledRipLeavesNoMovieThatDoesNotPlay) {
    std::string out = homeFile("killed");
    fs::remove_all(out);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 1500);
    for (int kill = 0; kill < 10; ++kill) {
        auto start = std::chrono::steady_clock::now();
        auto at = std::chrono::milliseconds(moment(random));
        int status = runProgram(ripArguments(out, kTwoSeconds.number), SIGKILL,
                                [&] { return std::chrono::steady_clock::now() - start >= at; });
        SCOPED_TRACE("killed after " + std::to_string(at.count()) + " ms");
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        std::error_code error;
        if (!fs::is_directory(out, error))
            continue;
        for (const auto& [number, path] : folderMovies(out)) {
            if (number < 0)
                continue;
            MediaInfo info = probeMedia(path.string());
            EXPECT_TRUE(info.ok && info.stream(StreamKind::Video) && info.stream(StreamKind::Audio))
                << path << ": " << info.error;
        }
    }
    std::multimap<int, fs::path> before = folderMovies(out);
    int last = before.empty() ? 0 : before.rbegin()->first;
    ASSERT_EQ(rip(out, kTwoSeconds.number), 0);
    std::multimap<int, fs::path> after = folderMovies(out);
    EXPECT_EQ(after.count(-1), 0u) << "the killed rips' drafts are gone";
    ASSERT_FALSE(after.empty());
    int number = after.rbegin()->first;
    EXPECT_GT(number, last);
    expectMovieOf(after.rbegin()->second, kTwoSeconds);
}

// A rip stopped (SIGINT, as Ctrl+C or the window's Cancel) early, half way and near its end:
// either nothing is written and the rip says so, or the movie plays and has its thumbnail.
TEST(RipRace, AStoppedRipKeepsAPlayableMovieWithItsThumbnailOrNothing) {
    struct Moment {
        const char* name;
        std::function<bool(const std::string& out)> ready;
    };
    // The draft of the 6-second movie grows to about 460 kB.
    auto draftHolds = [](uintmax_t bytes) {
        return [bytes](const std::string& out) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(out, error)) {
                std::string name = entry.path().filename().string();
                if (name.ends_with("-movie") && entry.file_size(error) >= bytes)
                    return true;
            }
            return false;
        };
    };
    // "At its start" waits for the movie's draft rather than a fixed time: a loaded machine may
    // not have reached the rip (nor its signal handlers) after any fixed delay.
    const Moment moments[] = {
        {"at its start", draftHolds(0)},
        {"50 %", draftHolds(230 * 1024)},
        {"90 %", draftHolds(410 * 1024)},
    };
    for (const Moment& when : moments) {
        SCOPED_TRACE(when.name);
        std::string out = homeFile(std::string("stopped-") + when.name);
        fs::remove_all(out);
        fs::create_directories(out);
        int status = runProgram(ripArguments(out, kSixSeconds.number), SIGINT,
                                [&] { return when.ready(out); });
        ASSERT_TRUE(WIFEXITED(status));
        std::multimap<int, fs::path> movies = folderMovies(out);
        EXPECT_EQ(movies.count(-1), 0u);
        for (const auto& [number, path] : movies) {
            MediaInfo info = probeMedia(path.string());
            ASSERT_TRUE(info.ok) << info.error;
            EXPECT_TRUE(info.stream(StreamKind::Video) && info.stream(StreamKind::Audio));
            JpegSize thumbnail = readJpegSize(fs::path(path).replace_extension(".THM").string());
            EXPECT_TRUE(thumbnail.ok) << thumbnail.error;
        }
    }
}
