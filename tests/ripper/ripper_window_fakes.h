// Stand-ins for what dravik's main window works with: an engine that writes small files and
// reports progress, the message boxes and a folder chooser, each answering for a person.
#pragma once

#include "engine/engine.h"
#include "platform/ui/file_chooser.h"
#include "ripper/engine_runner.h"
#include "ripper/ripper_prompts.h"

#include <QString>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Writes its output file (the vector's last argument) and reports the frames of `reports`,
// running `duringRun` between the reports as the engine's pump would.
struct ScriptedEngine : IEngineRunner {
    std::vector<std::string> outputs;
    std::vector<std::string> titles; // "-title" of each run; empty for a thumbnail
    std::vector<int64_t> reports;
    std::function<void(int run)> duringRun;
    EngineProgressCallback callback = nullptr;
    void* context = nullptr;
    int stops = 0;
    int running = 0;
    int deepest = 0;

    int Run(int argc, char** argv) override {
        const int run = static_cast<int>(outputs.size());
        outputs.emplace_back(argv[argc - 1]);
        std::string title;
        for (int i = 1; i + 1 < argc; ++i) {
            if (std::string(argv[i]) == "-title")
                title = argv[i + 1];
        }
        titles.push_back(title);
        deepest = std::max(deepest, ++running);
        const int stopsBefore = stops;
        std::ofstream(argv[argc - 1], std::ios::binary) << "movie";
        EngineProgress progress{};
        for (int64_t frames : reports) {
            progress.frame_number = frames;
            if (callback)
                callback(&progress, context);
        }
        if (duringRun)
            duringRun(run);
        --running;
        return stops > stopsBefore ? ENGINE_RESULT_STOPPED : ENGINE_RESULT_DONE;
    }
    void SetProgressCallback(EngineProgressCallback cb, void* ctx) override {
        callback = cb;
        context = ctx;
    }
    void RequestStop() override { ++stops; }
    // The names of the movies written (their titles name them), without the thumbnails.
    std::vector<std::string> Movies() const {
        std::vector<std::string> movies;
        for (const std::string& title : titles)
            if (!title.empty())
                movies.push_back(title + ".MP4");
        return movies;
    }
};

struct RecordingPrompts : IRipperPrompts {
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    std::deque<bool> answers;

    void Show(const std::string& text, const std::string& caption, MessageKind) override {
        shown.push_back(caption + ": " + text);
    }
    bool AskYesNo(const std::string& text, const std::string& caption, MessageKind) override {
        asked.push_back(caption + ": " + text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct FolderChooser : IFileChooser {
    QString answer;
    std::vector<QString> titles;
    QString BrowseForFolder(QWidget*, const QString& title, const QString&) override {
        titles.push_back(title);
        return answer;
    }
    QStringList ChooseFilesToOpen(QWidget*, const QString&, const QString&, bool) override {
        return {};
    }
};
