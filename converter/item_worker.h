#pragma once

#include "platform/translate.h"
#include "runner/conversion_session.h"
#include "runner/device_pipelines.h"
#include "runner/item_outcome.h"
#include "runner/output_claims.h"
#include "runner/process_runner.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One ticked item converting on a thread of its own: a copy of the item, and a session, runner
// and pipeline of its own, so that nothing of one item's run is shared with another's. The
// queue hears of it only through `listener`, called on the worker's thread: each change of the
// item, the names it chose, and its end.
class ItemWorker : private ConversionHost {
public:
    struct Event {
        enum Kind { kChanged, kNamed, kEnded } kind = kChanged;
        int index = -1;
        SourceItem item;        // kChanged and kEnded: the item as it is now
        bool runsAlone = false; // kNamed: see RunsAlone
        ItemResult result;      // kEnded
    };
    using Listener = std::function<void(Event)>;

    struct Setup {
        int index = -1;
        ConversionChoices choices;
        bool shutdownTicked = false;
        bool firstPassRan = false; // the item's intermediate file must be there
        int64_t startTick = 0;     // when the item (or its first pass) started
    };

    // Starts converting item `setup.index` of `shared` (which gives the folders, the programs
    // and the output reader).
    ItemWorker(const ConversionSession& shared, const Setup& setup, OutputClaims& claims,
               Listener listener);
    ~ItemWorker() override;
    ItemWorker(const ItemWorker&) = delete;
    ItemWorker& operator=(const ItemWorker&) = delete;

    // Ends the item's steps; at its end it deletes these files too, where its steps made them
    // (the device's clean-up table for the status the item had).
    void Stop(std::vector<std::string> stopFiles);
    // Waits for the thread, after its kEnded.
    void Join();
    int Index() const { return m_setup.index; }

private:
    void Run();
    bool ReadSource(const SourceItem& item);
    void DeleteUnfinishedFiles();
    void Send(Event::Kind kind);

    void PumpMessages() override {}
    void RedrawItem(int) override { Send(Event::kChanged); }
    void ShowMessage(const std::string&, const std::string&) override {}
    ConversionChoices Choices() const override { return m_setup.choices; }
    void SetConverting(bool) override {}
    bool ShutdownTicked() const override { return m_setup.shutdownTicked; }
    void ShutdownComputer() override {}

    const Setup m_setup;
    Listener m_listener;
    ConversionSession m_session;
    ProcessRunner m_runner;
    DevicePipelines m_pipelines;
    std::mutex m_mutex;
    std::vector<std::string> m_stopFiles;
    std::thread m_thread; // last: starts once everything above is ready
};

inline constexpr const char* kNoPictureReason =
    TRANSLATE_NOOP("ConversionQueue", "has no picture: a movie needs one");

// True when an item's commands must not run beside another item's: a command sets the
// converter's thread count itself, or writes a file under a name of the converter's own in the
// tool folder (a two-pass log, coding statistics), which another item would share.
bool RunsAlone(const std::vector<CommandArgs>& commands);
