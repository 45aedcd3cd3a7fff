/*
 * Runs one queue item on a thread of its own, with a session, runner and pipelines built from the
 * shared session, and reports back only through the listener. The constructor copies the shared
 * folders, programs and the single item, links the pipelines to the shared output claims, and
 * starts the thread last. Run reads the source, runs the device's pipeline and then always sends
 * one kEnded event. Stop and the destructor set cancelRequested. Stop also stores the clean-up
 * list under the mutex, and DeleteUnfinishedFiles reads that list at the end of Run.
 */
#include "converter/item_worker.h"

#include "converter/media_facts.h"
#include "runner/delete_file.h"

#include <algorithm>
#include <filesystem>

namespace {

// file_size fails for a missing path or a folder. The error_code overload keeps it from throwing,
// and any failure counts as empty.
bool NonEmptyFile(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

// Any single command with an argument equal to one of the three options makes the whole list run
// alone. For example {"-i", "a.avi", "-threads", "2"} gives true, and an empty list gives false.
bool RunsAlone(const std::vector<CommandArgs>& commands) {
    static const char* const kOptions[] = {"-threads", "-pass", "-vstats"};
    return std::any_of(commands.begin(), commands.end(), [](const CommandArgs& command) {
        return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const char* option) {
            return std::find(command.begin(), command.end(), option) != command.end();
        });
    });
}

ItemWorker::ItemWorker(const ConversionSession& shared, const Setup& setup, OutputClaims& claims,
                       Listener listener)
    : m_setup(setup), m_listener(std::move(listener)), m_session(*this, shared.toolDir),
      m_runner(m_session), m_pipelines(m_session, m_runner) {
    m_session.outputDir = shared.outputDir;
    m_session.programFolders = shared.programFolders;
    m_session.readOutput = shared.readOutput;
    // The session holds only this item, so index 0 is its current item. at() throws when
    // setup.index lies outside shared.items.
    m_session.items = {shared.items.at(setup.index)};
    m_session.currentItem = 0;
    m_session.converting = true;
    // The first callback asks whether another item already claims an output path. The second
    // records this item's chosen files and tells the queue, through runsAlone, whether its
    // commands may run beside other items.
    m_pipelines.ShareOutputFolder([&claims](const std::string& path) { return claims.Taken(path); },
                                  [this, &claims](const std::vector<std::string>& files,
                                                  const std::vector<CommandArgs>& commands) {
                                      claims.Claim(m_setup.index, files);
                                      Event named;
                                      named.kind = Event::kNamed;
                                      named.index = m_setup.index;
                                      named.runsAlone = RunsAlone(commands);
                                      m_listener(std::move(named));
                                  });
    // Started last, once the session and pipelines are ready, because Run uses them at once on the
    // new thread.
    m_thread = std::thread([this] { Run(); });
}

ItemWorker::~ItemWorker() {
    // The cancel comes before the join, so a running conversion is told to end rather than having
    // the destructor wait for it to finish.
    m_session.cancelRequested = true;
    Join();
}

void ItemWorker::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

void ItemWorker::Stop(std::vector<std::string> stopFiles) {
    // Stop is called from the queue's thread while DeleteUnfinishedFiles reads m_stopFiles on the
    // worker's thread, so both take m_mutex.
    std::lock_guard lock(m_mutex);
    m_stopFiles = std::move(stopFiles);
    m_session.cancelRequested = true;
}

void ItemWorker::Run() {
    SourceItem& item = m_session.CurrentItem();
    m_session.itemStartTick = m_setup.startTick;
    // A first pass that ran but left no non-empty intermediate file fails the item before its
    // source is read.
    if (m_setup.firstPassRan && !NonEmptyFile(item.intermediatePath))
        m_pipelines.Fail(Translate("ConversionQueue", "the first pass could not read the source"));
    // The pipeline runs only for an item that has not failed and whose source is not refused by
    // ReadSource.
    if (item.status != kStatusFailed && ReadSource(item))
        m_pipelines.Run(m_setup.choices);

    Event ended;
    ended.kind = Event::kEnded;
    ended.result.index = m_setup.index;
    // A cancel takes precedence over a failure: the item is reported Stopped and its partial files
    // are deleted.
    if (m_session.cancelRequested) {
        DeleteUnfinishedFiles();
        ended.result.outcome = ItemOutcome::Stopped;
    } else {
        // After an end without a cancel, the intermediate file is no longer needed, whether the
        // item failed or succeeded.
        if (item.needsIntermediate == 1)
            DeleteFile(item.intermediatePath);
        if (item.status == kStatusFailed) {
            ended.result.outcome = ItemOutcome::Failed;
            ended.result.reason = item.failureReason;
        } else {
            item.finished = 1;
            ended.result.outcome = ItemOutcome::Done;
        }
    }
    ended.index = m_setup.index;
    ended.item = item;
    m_listener(std::move(ended));
}

// Reads what the converter is given (the first pass's file for a RealMedia source); a sound
// file is refused: every device's profile makes a movie.
bool ItemWorker::ReadSource(const SourceItem& item) {
    const std::string& input =
        item.needsIntermediate == 1 ? item.intermediatePath : item.sourcePath;
    m_session.source = ReadSourceFacts(input);
    // A source the media library cannot read is still handed to the pipeline. Only a readable
    // source with no movie stream is refused.
    if (!m_session.source.known || m_session.source.hasVideo)
        return true;
    m_pipelines.Fail(FileName(item.sourcePath) + " " +
                     Translate("ConversionQueue", kNoPictureReason));
    return false;
}

// Nothing of an item that did not finish may look finished: what its steps made goes, and
// what the clean-up table names (a step may have written it after the Stop), but never a file
// the item's steps did not make.
void ItemWorker::DeleteUnfinishedFiles() {
    std::vector<std::string> stopFiles;
    {
        std::lock_guard lock(m_mutex);
        stopFiles = m_stopFiles;
    }
    const SourceItem& item = m_session.CurrentItem();
    std::vector<std::string>& created = m_session.createdFiles;
    // An entry of the clean-up list is deleted only when this item's steps created it or it is the
    // item's intermediate file.
    for (const std::string& path : stopFiles)
        if (std::find(created.begin(), created.end(), path) != created.end() ||
            path == item.intermediatePath)
            DeleteFile(path);
    for (const std::string& path : created)
        DeleteFile(path);
    created.clear();
    // The intermediate file goes even when it is not in createdFiles, because it was written by
    // the first pass.
    if (item.needsIntermediate == 1 && !item.intermediatePath.empty())
        DeleteFile(item.intermediatePath);
}

// Reached through RedrawItem, so each item change reaches the listener on the worker's thread.
void ItemWorker::Send(Event::Kind kind) {
    Event event;
    event.kind = kind;
    event.index = m_setup.index;
    event.item = m_session.CurrentItem();
    m_listener(std::move(event));
}
