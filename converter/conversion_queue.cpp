#include "converter/conversion_queue.h"

#include "converter/media_facts.h"
#include "platform/format_text.h"
#include "platform/translate.h"
#include "runner/delete_file.h"
#include "runner/stop_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kMaxParallelItems = 8;

// Why the source cannot be converted, or "" when it can be read.
std::string UnreadableSource(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FormatText(Translate("ConversionQueue", "cannot read the source file: %s").c_str(),
                          std::strerror(errno));
    close(fd);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return Translate("ConversionQueue", "the source is not a file");
    return {};
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A range whose end is not after its start, where the source's length is known (a source whose
// length could not be read has the range 0 .. 0 and is converted whole).
bool EmptyRange(const SourceItem& item) {
    return item.checked && item.endSeconds > 0 && item.endSeconds <= item.beginSeconds;
}

} // namespace

int DefaultParallelLimit() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxParallelItems);
}

ConversionQueue::ConversionQueue(ConversionSession& session)
    : m_session(session), m_limit(DefaultParallelLimit()) {
    if (!m_session.readOutput)
        m_session.readOutput = ReadOutputFacts;
}

ConversionQueue::~ConversionQueue() {
    for (auto& worker : m_workers)
        worker->Stop({});
}

QueueOutcome ConversionQueue::ConvertQueue() {
    ConversionSession& s = m_session;
    if (s.converting || Refused())
        return {};
    std::error_code ignored;
    std::filesystem::create_directories(s.outputDir, ignored); // the videos folder may be new too

    s.converting = true;
    s.host.SetConverting(true);
    s.cancelRequested = false;
    ResetItems();

    std::vector<int> ticked;
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i)
        if (s.items[i].checked)
            ticked.push_back(i);
    m_outcome = QueueOutcome();
    m_outcome.ran = true;
    m_reported.clear();
    for (int index : ticked)
        m_outcome.items.push_back({index, ItemOutcome::Stopped, {}});

    RunBatch(ticked);
    Finish();
    return m_outcome;
}

// Start does nothing without a ticked item, and says why it cannot start.
bool ConversionQueue::Refused() {
    ConversionSession& s = m_session;
    if (std::none_of(s.items.begin(), s.items.end(), [](const SourceItem& i) { return i.checked; }))
        return true;
    s.host.StopPreview();
    if (s.outputDir.empty()) {
        s.host.ShowMessage(Translate("ConversionQueue", kNoOutputFolderMessage), "Error");
        return true;
    }
    auto empty = std::find_if(s.items.begin(), s.items.end(), EmptyRange);
    if (empty != s.items.end()) {
        s.host.ShowMessage(FormatText(Translate("ConversionQueue", kEmptyRangeMessage).c_str(),
                                      FileName(empty->sourcePath).c_str()),
                           "Error");
        return true;
    }
    return false;
}

// Items start in their order, each once the one before has chosen its output names, so that
// names come out as in a run of one item at a time.
void ConversionQueue::RunBatch(const std::vector<int>& ticked) {
    ConversionSession& s = m_session;
    const int count = static_cast<int>(ticked.size());
    int next = 0;
    for (;;) {
        HandleEvents();
        while (!s.cancelRequested && next < count && CanLaunch(ticked[next])) {
            s.host.ShowQueuePosition(ticked[next], next + 1, count);
            Launch(ticked[next++]);
        }
        if (m_workers.empty() && (s.cancelRequested || next == count))
            break;
        WaitForEvents();
        s.host.PumpMessages();
    }
}

bool ConversionQueue::CanLaunch(int index) const {
    if (m_namingIndex >= 0 || m_exclusiveIndex >= 0)
        return false;
    if (m_session.items[index].needsIntermediate == 1 && m_firstPass)
        return m_workers.empty(); // the first pass runs on this thread
    return static_cast<int>(m_workers.size()) < m_limit;
}

void ConversionQueue::Launch(int index) {
    ConversionSession& s = m_session;
    if (std::string reason = UnreadableSource(s.items[index].sourcePath); !reason.empty()) {
        Fail(index, reason);
        return;
    }
    ItemWorker::Setup setup;
    setup.index = index;
    s.itemStartTick = MonotonicMilliseconds();
    if (s.items[index].needsIntermediate == 1 && m_firstPass) {
        s.currentItem = index;
        m_firstPass(index); // takes its own start tick, which the item's figures count from
        if (s.cancelRequested) {
            DeleteFile(s.items[index].intermediatePath);
            return;
        }
        setup.firstPassRan = true;
    }
    setup.startTick = s.itemStartTick;
    setup.choices = s.host.Choices();
    setup.shutdownTicked = s.host.ShutdownTicked();
    m_namingIndex = index;
    m_workers.push_back(std::make_unique<ItemWorker>(
        s, setup, m_claims, [this](ItemWorker::Event event) { Receive(std::move(event)); }));
}

void ConversionQueue::Fail(int index, const std::string& reason) {
    SourceItem& item = m_session.items[index];
    item.failureReason = reason;
    item.status = kStatusFailed;
    m_session.host.RedrawItem(index);
    Record({index, ItemOutcome::Failed, reason});
}

void ConversionQueue::Record(const ItemResult& result) {
    for (ItemResult& entry : m_outcome.items)
        if (entry.index == result.index)
            entry = result;
    m_reported.insert(result.index);
    m_session.host.ItemEnded(result);
}

void ConversionQueue::Receive(ItemWorker::Event event) {
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    m_wake.notify_one();
}

void ConversionQueue::WaitForEvents() {
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ProcessRunner::kWaitSliceMs),
                    [this] { return !m_events.empty(); });
}

// The items' changes reach the session's items, and the host, on this thread only.
void ConversionQueue::HandleEvents() {
    for (;;) {
        ItemWorker::Event event;
        {
            std::lock_guard lock(m_mutex);
            if (m_events.empty())
                return;
            event = std::move(m_events.front());
            m_events.pop_front();
        }
        switch (event.kind) {
        case ItemWorker::Event::kChanged:
            m_session.items[event.index] = event.item;
            m_session.host.RedrawItem(event.index);
            break;
        case ItemWorker::Event::kNamed:
            m_namingIndex = -1;
            if (event.runsAlone)
                m_exclusiveIndex = event.index;
            break;
        case ItemWorker::Event::kEnded:
            Ended(event);
            break;
        }
    }
}

void ConversionQueue::Ended(const ItemWorker::Event& event) {
    auto worker = std::find_if(m_workers.begin(), m_workers.end(),
                               [&](const auto& w) { return w->Index() == event.index; });
    if (worker != m_workers.end()) {
        (*worker)->Join();
        m_workers.erase(worker);
    }
    m_claims.Release(event.index);
    if (m_namingIndex == event.index)
        m_namingIndex = -1;
    if (m_exclusiveIndex == event.index)
        m_exclusiveIndex = -1;
    m_session.items[event.index] = event.item;
    m_session.host.RedrawItem(event.index);
    Record(event.result);
}

// The computer powers off only after a queue in which every item was done: a failed item
// keeps it on, so that its reason can be read.
void ConversionQueue::Finish() {
    ConversionSession& s = m_session;
    const int done = m_outcome.Count(ItemOutcome::Done);
    const int failed = m_outcome.Count(ItemOutcome::Failed);
    m_outcome.stopped = s.cancelRequested;
    for (const ItemResult& result : m_outcome.items)
        if (!m_reported.contains(result.index))
            s.host.ItemEnded(result); // a Stop came before it started
    s.host.ShowQueuePosition(-1, 0, 0);
    s.host.SetConverting(false);
    s.converting = false;
    s.host.QueueEnded(done, failed, m_outcome.stopped, s.outputDir);
    if (m_outcome.stopped)
        s.host.ShowMessage(FormatText(Translate("ConversionQueue", kStoppedMessage).c_str(), done,
                                      static_cast<int>(m_outcome.items.size())),
                           "Information");
    else if (!m_outcome.AllDone())
        s.host.ShowMessage(Translate("ConversionQueue", s.host.ShutdownTicked()
                                                            ? kSomeFailedNoShutdownMessage
                                                            : kSomeFailedMessage),
                           "Warning");
    else if (s.host.ShutdownTicked())
        s.host.ShutdownComputer();
    else
        s.host.ShowMessage(Translate("ConversionQueue", kFinishedMessage), "Information");
}

// No row keeps what the last run showed: an item a Stop keeps from starting shows nothing.
void ConversionQueue::ResetItems() {
    for (int i = 0; i < static_cast<int>(m_session.items.size()); ++i) {
        SourceItem& item = m_session.items[i];
        bool shown = item.finished != 0 || item.status != kStatusIdle || item.currentSeconds > 0;
        item.finished = 0;
        item.framesPerSecond = 0;
        item.currentSeconds = 0;
        item.sizeKB = 0;
        item.status = kStatusIdle;
        item.failureReason.clear();
        if (shown)
            m_session.host.RedrawItem(i);
    }
}

// Each running item is told which of its files the clean-up table names for the status it
// shows now; it stops its converter and deletes them at its end.
void ConversionQueue::StopConversion() {
    ConversionSession& s = m_session;
    s.cancelRequested = true;
    if (!s.converting || m_workers.empty())
        return;
    ConversionChoices choices = s.host.Choices();
    for (auto& worker : m_workers) {
        const SourceItem& item = s.items[worker->Index()];
        StopCleanup cleanup = StopCleanupFor(choices.device, choices.type3gp, item.status);
        std::vector<std::string> files;
        for (const std::string& suffix : cleanup.suffixes)
            files.push_back(s.outputDir + item.outputName + suffix);
        if (item.needsIntermediate == 1)
            files.push_back(item.intermediatePath);
        worker->Stop(std::move(files));
    }
}
