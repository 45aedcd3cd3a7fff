#pragma once

#include "runner/conversion_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Plays the window for the runner and the queue, and notes what they asked of it.
class FakeHost : public ConversionHost {
public:
    void PumpMessages() override {
        ++pumps;
        if (onPump)
            onPump();
    }
    void RedrawItem(int index) override {
        int status = session ? session->items.at(index).status : -1;
        if (statuses.empty() || statuses.back() != status)
            statuses.push_back(status);
        ++redraws;
        if (onRedraw)
            onRedraw(index);
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + ": " + text);
    }
    ConversionChoices Choices() const override { return choices; }
    void SetConverting(bool converting) override { convertingChanges.push_back(converting); }
    bool ShutdownTicked() const override { return shutdownTicked; }
    void ShutdownComputer() override { ++shutdowns; }
    void ItemEnded(const ItemResult& result) override { ended.push_back(result.index); }

    ConversionSession* session = nullptr;
    ConversionChoices choices;
    std::function<void()> onPump;
    std::function<void(int)> onRedraw;
    int pumps = 0;
    int redraws = 0;
    std::vector<int> statuses; // the item's status at each redraw, repeats folded
    std::vector<std::string> messages;
    std::vector<bool> convertingChanges;
    bool shutdownTicked = false;
    int shutdowns = 0;
    std::vector<int> ended; // items, as their ends were heard of
};

// A tool folder and an output folder in the private test home, and a session over them. The
// home lives as long as the test process, which may run many tests: each starts with these
// folders empty, so no file of an earlier test takes a name or is counted as an output.
struct SessionFixture {
    SessionFixture() : session(host, FreshFolder("app")) {
        FreshFolder("videos");
        session.outputDir = FreshFolder("out");
        session.programFolders = {session.toolDir};
        host.session = &session;
    }

    static std::string FreshFolder(const std::string& name) {
        std::filesystem::remove_all(std::filesystem::path(std::getenv("HOME")) / name);
        return Folder(name);
    }
    static std::string Folder(const std::string& name) {
        std::filesystem::path path = std::filesystem::path(std::getenv("HOME")) / name;
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }
    void WriteToolFile(const std::string& name, const std::string& text) {
        std::ofstream(session.toolDir + name) << text;
    }
    std::string ReadToolFile(const std::string& name) const {
        std::ifstream file(session.toolDir + name);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // An item for a source file NAME.avi in the test home's "videos" folder (made here).
    SourceItem& AddItem(const std::string& name) {
        SourceItem item;
        item.sourcePath = Folder("videos") + name + ".avi";
        std::ofstream(item.sourcePath) << "source";
        item.outputName = item.title = name;
        item.endSeconds = 10;
        item.fileNumber = 12345;
        session.items.push_back(item);
        session.currentItem = static_cast<int>(session.items.size()) - 1;
        return session.items.back();
    }

    FakeHost host;
    ConversionSession session;
};
