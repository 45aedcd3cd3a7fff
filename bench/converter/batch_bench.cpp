// Times a pellox batch for the PSP (its default profile) converted one item per core at once
// against the same batch one item at a time, and checks that both make the same files.
//
//   converter_batch_bench   (goal: parallel wall / one-at-a-time wall <= 0.60 on two cores)

#include "bench/bench_goals.h"
#include "converter/conversion_queue.h"
#include "converter/media_duration.h"
#include "converter/profile_chooser.h"
#include "converter/source_items.h"
#include "converter/tool_folder.h"
#include "profiles/device_table.h"
#include "runner/child_process.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The clip length is a string because it goes straight into mkmedia's arguments and into the
// summary line.
constexpr int kClips = 8;
constexpr const char* kClipSeconds = "10";
// The parallel batch's wall time over the one-at-a-time batch's. Unless goals are held, the run
// fails only past 1.20.
constexpr double kGoal = 0.60;

// A ConversionHost with no window: it pumps and redraws nothing, prints messages, never ticks
// shutdown and returns the choices it was built with.
class QuietHost : public ConversionHost {
public:
    explicit QuietHost(ConversionChoices choices) : m_choices(choices) {}
    void PumpMessages() override {}
    void RedrawItem(int) override {}
    void ShowMessage(const std::string& text, const std::string&) override {
        std::printf("message: %s\n", text.c_str());
    }
    ConversionChoices Choices() const override { return m_choices; }
    void SetConverting(bool) override {}
    bool ShutdownTicked() const override { return false; }
    void ShutdownComputer() override {}

private:
    ConversionChoices m_choices;
};

// Distinct clips: each starts at another frame index and carries another tone.
std::vector<std::string> MakeClips(const std::string& folder) {
    std::vector<std::string> clips;
    for (int i = 0; i < kClips; ++i) {
        std::string path = folder + "clip" + std::to_string(i) + ".mp4";
        ChildProcess mkmedia;
        int error =
            mkmedia.Start({MKMEDIA, "--vcodec", "mpeg4", "--acodec", "aac", "--size", "640x480",
                           "--rate", "30000/1001", "--duration", kClipSeconds, "--first-index",
                           std::to_string(i * 1000), "--tones", std::to_string(300 + 50 * i), path},
                          {}, folder, {});
        // A clip that fails to start, does not finish within the wait or exits nonzero gives an
        // empty list, which main reports as a failure.
        if (error != 0 || !mkmedia.WaitFor(120000) || mkmedia.ExitStatus() != 0)
            return {};
        clips.push_back(path);
    }
    return clips;
}

struct BatchRun {
    double seconds = 0;
    QueueOutcome outcome;
};

// Each batch gets a fresh chooser, host and session, so the two runs share only the tool folder
// and the clips. `limit` is how many items the queue converts at once, and only ConvertQueue is
// timed.
BatchRun ConvertBatch(const std::string& toolDir, const std::vector<std::string>& clips,
                      const std::string& outputDir, int limit) {
    CIniReader reader;
    ProfileChooser chooser(reader, toolDir);
    chooser.SelectDevice(kDevicePsp);
    ConversionChoices choices;
    choices.device = kDevicePsp;
    // ListSelection is read after SelectDevice, so the choices carry the position the chooser
    // holds for the PSP.
    choices.listPosition = chooser.ListSelection();
    QuietHost host(choices);
    ConversionSession session(host, toolDir);
    session.outputDir = outputDir;
    session.programFolders = {toolDir, DRAVIK_BINARY_DIR "/bin/"};
    // The movies' numbers come from the clock: both batches get the same ones, so that their
    // files can be compared by name.
    int number = 1;
    for (const std::string& clip : clips)
        AppendSourceItem(session, clip, MediaDuration(clip), std::time(nullptr)).fileNumber =
            number++;
    ConversionQueue queue(session);
    queue.SetParallelLimit(limit);
    auto start = std::chrono::steady_clock::now();
    BatchRun run;
    run.outcome = queue.ConvertQueue();
    // steady_clock, so a change of the system clock during the batch cannot move the figure.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The same file names in both folders, each with the same bytes.
bool SameFiles(const std::string& one, const std::string& other, int& files) {
    files = 0;
    for (const auto& entry : fs::directory_iterator(one)) {
        fs::path twin = fs::path(other) / entry.path().filename();
        // The first file missing from `other` or holding other bytes ends the walk, and its name
        // is printed.
        if (!fs::exists(twin) || Contents(entry.path()) != Contents(twin)) {
            std::printf("differs: %s\n", entry.path().filename().c_str());
            return false;
        }
        ++files;
    }
    // Counting the second folder catches files that exist only there; `files` keeps the count of
    // matches found from `one`.
    return files == static_cast<int>(std::distance(fs::directory_iterator(other), {}));
}

} // namespace

int main() {
    bench::Goals goals;
    // Work goes under HOME, or /tmp when HOME is unset. It is removed first so that files left by
    // an earlier run cannot enter the comparison.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
    const std::string work = home + "/batch-bench/";
    fs::remove_all(work);
    fs::create_directories(work + "clips");
    const std::string toolDir = PrepareToolFolder(DRAVIK_BINARY_DIR "/share/pellox/app/");

    std::vector<std::string> clips = MakeClips(work + "clips/");
    if (clips.empty()) {
        goals.Failed("mkmedia could not write the clips");
        return goals.ExitStatus();
    }
    // The parallel batch uses the converter's default limit; the one-at-a-time batch runs first
    // with a limit of 1.
    const int cores = DefaultParallelLimit();
    BatchRun single = ConvertBatch(toolDir, clips, work + "one/", 1);
    BatchRun parallel = ConvertBatch(toolDir, clips, work + "parallel/", cores);
    std::printf("%d clips of %s s: one at a time %.2f s, %d at once %.2f s (%u cores)\n", kClips,
                kClipSeconds, single.seconds, cores, parallel.seconds,
                std::thread::hardware_concurrency());

    // An unconverted item or differing files fail the run whatever the goals, yet the ratio below
    // is still recorded.
    if (!single.outcome.AllDone() || !parallel.outcome.AllDone())
        goals.Failed("an item of the batch was not converted");
    int files = 0;
    if (!SameFiles(work + "one/", work + "parallel/", files))
        goals.Failed("the batches' files differ");
    else
        std::printf("%d files, byte for byte the same\n", files);
    // For example, 20 s one at a time and 11 s in parallel give 0.55, within the goal. The empty
    // unit prints as "-".
    goals.AtMost("pellox_batch_wall_ratio", parallel.seconds / single.seconds, kGoal, "");
    fs::remove_all(work);
    return goals.ExitStatus();
}
