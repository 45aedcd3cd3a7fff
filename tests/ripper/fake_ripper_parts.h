// Stand-ins for the disc library, the windows and the engine, recording what the ripper's
// logic asks of them.
#pragma once

#include "platform/shutdown_service.h"
#include "ripper/disc_library.h"
#include "ripper/engine_runner.h"
#include "ripper/queue_observer.h"
#include "ripper/ripper_ui.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One title of the fake disc: its length in seconds, each chapter's start and end, and the names
// of its audio and subtitle tracks.
struct FakeTitle {
    double length;
    std::vector<std::pair<double, double>> chapters;
    std::vector<std::string> audio;
    std::vector<std::string> subtitles;
};

// Serves the titles of sets[current]. ConnectTitleSet picks the set, and every per-title call
// indexes it without bounds checks, so tests must keep set and title numbers within what they
// filled in.
struct FakeDiscLibrary : IDiscLibrary {
    std::vector<std::vector<FakeTitle>> sets;
    std::string id = "0123456789abcdef";
    bool opens = true;
    bool scrambled = false;
    int current = 0;
    int openCount = 0;
    std::string openFolder;    // the disc open now
    std::string refusedFolder; // its ID reads, yet it does not open

    const FakeTitle& title(int t) {
        return sets[static_cast<size_t>(current)][static_cast<size_t>(t)];
    }
    // Counts every attempt. Opening fails when opens is false or the folder is refusedFolder, and
    // a failed open clears openFolder.
    bool Open(const std::string& folder) override {
        ++openCount;
        bool opened = opens && folder != refusedFolder;
        openFolder = opened ? folder : "";
        return opened;
    }
    // The ID depends only on opens, not on the folder, so refusedFolder still yields an ID while
    // Open refuses it.
    std::string DiscId(const std::string&) override { return opens ? id : ""; }
    bool IsScrambled() override { return scrambled; }
    int TitleSetCount() override { return static_cast<int>(sets.size()); }
    void ConnectTitleSet(int set) override { current = set; }
    int TitleCount() override {
        return static_cast<int>(sets[static_cast<size_t>(current)].size());
    }
    int ChapterCount(int t) override { return static_cast<int>(title(t).chapters.size()); }
    void ChapterRange(int t, int c, double* start, double* end) override {
        *start = title(t).chapters[static_cast<size_t>(c)].first;
        *end = title(t).chapters[static_cast<size_t>(c)].second;
    }
    double Length(int t) override { return title(t).length; }
    int AudioCount(int t) override { return static_cast<int>(title(t).audio.size()); }
    std::string AudioName(int t, int a) override { return title(t).audio[static_cast<size_t>(a)]; }
    int SubtitleCount(int t) override { return static_cast<int>(title(t).subtitles.size()); }
    std::string SubtitleName(int t, int s) override {
        return title(t).subtitles[static_cast<size_t>(s)];
    }
};

// Plays the message box, dialogs, queue observer and shutdown service at once, keeping a record of
// each call for the tests to read.
struct RecordingUi : IMessageBox, IRipperDialogs, IQueueObserver, IShutdownService {
    std::vector<std::string> messages;
    std::vector<std::string> progressTexts;
    std::vector<std::string> figures;     // the progress figures the queue reported
    std::function<void()> duringProgress; // called on each progress report
    std::function<void()> onQueueEnded;
    std::optional<std::string> folderAnswer;
    std::string browseTitle;
    int loadingShown = 0;
    int powerOffs = 0;

    void Show(const std::string& text, const std::string& caption, MessageKind) override {
        // Stored as "caption: text" so one string checks both parts.
        messages.push_back(caption + ": " + text);
    }
    std::optional<std::string> BrowseForDisc(const std::string& title) override {
        browseTitle = title;
        // Returns whatever the test set. An empty optional is handed back as is.
        return folderAnswer;
    }
    void ShowLoading() override { ++loadingShown; }
    void HideLoading() override {}
    void RowStarted(const RipJob&, const std::string& text) override {
        progressTexts.push_back(text);
    }
    void RowProgress(const ProgressFigures& shown, const EngineProgress&) override {
        // Only the shown text of the figures is kept. The hook then lets a test act in the middle
        // of a queue run.
        figures.push_back(shown.text);
        if (duringProgress)
            duringProgress();
    }
    void RowEnded(const JobOutcome&) override {}
    void QueueEnded(const QueueOutcome&) override {
        if (onQueueEnded)
            onQueueEnded();
    }
    // Counts power-off requests and always reports success.
    bool PowerOff() override {
        ++powerOffs;
        return true;
    }
};

// Records the arguments of each run and returns a preset result instead of converting anything.
struct RecordingEngine : IEngineRunner {
    std::vector<std::vector<std::string>> runs;
    std::vector<bool> reported; // per run: whether a progress callback was set
    std::function<void()> duringRun;
    EngineProgressCallback callback = nullptr;
    void* context = nullptr;
    int stops = 0;
    int result = 2;
    int Run(int argc, char** argv) override {
        // An argv without a null after its last argument is refused with -100 before anything is
        // recorded, so such a run leaves no entry in runs.
        if (argv[argc] != nullptr)
            return -100;
        // argv[0], the program name, is left out, so recorded vectors start at the first option.
        runs.emplace_back(argv + 1, argv + argc);
        // Whether a progress callback was set when this run began, one entry per recorded run.
        reported.push_back(callback != nullptr);
        if (duringRun)
            duringRun();
        // Defaults to 2, the value the engine job tests expect RunMovie to return.
        return result;
    }
    void SetProgressCallback(EngineProgressCallback set, void* with) override {
        callback = set;
        context = with;
    }
    // Reports `frames` done to the callback set for the run, as the engine does.
    void Report(int64_t frames) {
        // Only frame_number is filled in, and every other field is zero.
        EngineProgress progress{};
        progress.frame_number = frames;
        // Without a callback set, a report is dropped.
        if (callback)
            callback(&progress, context);
    }
    void RequestStop() override { ++stops; }
    void ClearStop() override { ++clears; }
    int clears = 0;
};
