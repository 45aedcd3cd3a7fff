#pragma once

#include "converter/item_worker.h"
#include "platform/translate.h"
#include "runner/conversion_session.h"
#include "runner/item_outcome.h"
#include "runner/output_claims.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The queue behind the Start and Stop buttons: converts every ticked item with the pipeline of
// the device chosen at that moment, up to one item per core at once, cleans up after a Stop,
// and ends with a message or a shutdown of the computer. Each item's steps run in order on a
// worker thread of its own; this thread hands the items' changes to the host, pumps its events
// and starts the next items.
class ConversionQueue {
public:
    explicit ConversionQueue(ConversionSession& session);
    ~ConversionQueue();

    // The RealMedia first pass (item index): writes the item's intermediate file. It runs on
    // this thread while no other item converts.
    using FirstPass = std::function<void(int)>;
    void SetFirstPass(FirstPass firstPass) { m_firstPass = std::move(firstPass); }

    // How many items may convert at once (at least 1); one per core unless set.
    void SetParallelLimit(int limit) { m_limit = limit < 1 ? 1 : limit; }
    int ParallelLimit() const { return m_limit; }

    // Start: converts the ticked items; returns how each ended (not `ran` when Start was
    // refused).
    QueueOutcome ConvertQueue();
    // Stop: sets the cancel flag and ends every running item; each deletes its unfinished
    // files as the device's clean-up table says.
    void StopConversion();

    const QueueOutcome& LastOutcome() const { return m_outcome; }

private:
    bool Refused();
    void RunBatch(const std::vector<int>& ticked);
    bool CanLaunch(int index) const;
    void Launch(int index);
    void Fail(int index, const std::string& reason);
    void Record(const ItemResult& result);
    void Receive(ItemWorker::Event event); // on a worker's thread
    void WaitForEvents();
    void HandleEvents();
    void Ended(const ItemWorker::Event& event);
    void Finish();
    void ResetItems();

    ConversionSession& m_session;
    FirstPass m_firstPass;
    int m_limit;
    OutputClaims m_claims;
    QueueOutcome m_outcome;
    std::set<int> m_reported;  // items whose end the host has heard of
    int m_namingIndex = -1;    // started, its output names not chosen yet
    int m_exclusiveIndex = -1; // runs alone (RunsAlone)

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<ItemWorker::Event> m_events;
    std::vector<std::unique_ptr<ItemWorker>> m_workers; // last: they post into the above
};

// One item per core, within a bound that keeps memory in check on large machines.
int DefaultParallelLimit();

inline constexpr const char* kNoOutputFolderMessage =
    TRANSLATE_NOOP("ConversionQueue", "Please set the output directory firstly");
inline constexpr const char* kFinishedMessage =
    TRANSLATE_NOOP("ConversionQueue", "  Converting Finished  ");
// The number of items finished, and of those ticked.
inline constexpr const char* kStoppedMessage =
    TRANSLATE_NOOP("ConversionQueue", "  Converting stopped: %d of %d files finished  ");
inline constexpr const char* kEmptyRangeMessage = TRANSLATE_NOOP(
    "ConversionQueue",
    "The range of %s is empty: its Begin Time and End Time are the same.\nWiden it with the "
    "slider, or untick the file.");
inline constexpr const char* kSomeFailedMessage = TRANSLATE_NOOP(
    "ConversionQueue",
    "Converting finished, but some files could not be converted: the Progress column says why.");
inline constexpr const char* kSomeFailedNoShutdownMessage = TRANSLATE_NOOP(
    "ConversionQueue",
    "Converting finished, but some files could not be converted: the Progress column says why.\n"
    "The computer was not shut down.");
