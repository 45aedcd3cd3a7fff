// The start button's work: checks the disc and the output folder, names every row
// "M4V%05d.MP4" / "M4V%05d.THM" from the video file number, copies the ticked rows into jobs
// and converts those one after another, each followed by its thumbnail. It reads the
// catalogue at Start and never writes into it.
#pragma once

#include "ripper/queue_outcome.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CEngineJob;
struct EngineProgress;
class CMovieDraft;
class CTitleCatalogue;
class IMessageBox;
class IQueueObserver;
class IShutdownService;
struct RipSettings;

class CConversionQueue {
public:
    CConversionQueue(CTitleCatalogue& catalogue, RipSettings& settings, CEngineJob& job,
                     IMessageBox& messages, IQueueObserver& observer, IShutdownService& shutdown);

    // Where free space is read; the volume's by default.
    void SetFreeSpaceReader(std::function<std::optional<uint64_t>(const std::string&)> reader) {
        m_freeBytes = std::move(reader);
    }
    // Whether a stopped movie holds a picture and sound that play; the file is read back by
    // default.
    void SetPlayableCheck(std::function<bool(const std::string&)> check) {
        m_playable = std::move(check);
    }

    // Returns how the rows ended. A start refused by a check comes back refused, without jobs,
    // and so does a start asked for while one runs (the engine's message pump may deliver a
    // second one): it does nothing.
    QueueOutcome StartConversion();
    // WM_RIPPER_CANCEL: stop after the current row. `silently`: the program is ending, and
    // no message may wait for an answer (not even that nothing was written).
    void OnCancel(bool silently = false);

    // The ticked rows as jobs, named from the video file number by their place in the list
    // (every row counts, ticked or not; numbers taken in the output folder are passed over).
    std::vector<RipJob> AssignOutputNames();
    int EstimateRequiredSpace() const;
    bool CheckFreeSpace(int requiredMegabytes);
    // Converts a job and makes its thumbnail. The two are written as hidden drafts and take
    // their numbered names when complete (the job's number, or the next free one should that
    // be taken meanwhile; the job's names follow). A failure is shown (unless the row was
    // cancelled) and leaves nothing of the row. A movie or thumbnail the engine left empty is
    // a failure, and so is a cancelled movie without a picture and sound (which is said even
    // after a cancel).
    void ConvertRow(JobOutcome& job);

    // How the last start ended.
    const QueueOutcome& Outcome() const { return m_outcome; }

    // True from the start of StartConversion to its end, the thumbnail made after a cancel
    // and the messages included. While it holds, nothing may open a disc, start, or change
    // the settings, the output folder or the file number.
    bool IsRunning() const { return m_running; }
    // The converting flag: set while rows are converted, cleared at once by a cancel.
    bool IsConverting() const { return m_converting; }
    bool WasCancelled() const { return m_cancelled; }

private:
    bool runQueue();
    void convertJobs();
    void passNumber(int number);
    bool discStillInPlace();
    bool anyRowTicked() const;
    bool prepareOutputFolder();
    RipJob jobOf(int row) const;
    static void onEngineProgress(const EngineProgress* progress, void* context);
    void endRow(JobOutcome& job);
    void nameJob(RipJob& job, int number) const;
    std::string runFailure(int result, const std::string& written) const;
    std::string folderFailure(const std::string& reason) const;
    bool makeThumbnail(JobOutcome& job, CMovieDraft& draft);
    void failRow(JobOutcome& job, const std::string& reason, bool evenWhenCancelled = false);

    CTitleCatalogue& m_catalogue;
    RipSettings& m_settings;
    CEngineJob& m_job;
    IMessageBox& m_messages;
    IQueueObserver& m_observer;
    IShutdownService& m_shutdown;
    std::function<std::optional<uint64_t>(const std::string&)> m_freeBytes;
    std::function<bool(const std::string&)> m_playable;
    bool m_running = false;
    bool m_converting = false;
    bool m_cancelled = false;
    bool m_silent = false;
    QueueOutcome m_outcome;
    int m_numberPastRows = 0; // the video file number once every listed row is passed
    int64_t m_rowFrames = 0;  // of the row being converted
    int64_t m_rowStartMs = 0; // the clock at its start
};
