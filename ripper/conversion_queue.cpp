#include "ripper/conversion_queue.h"

#include "engine/engine.h"
#include "engine/output_check.h"
#include "platform/format_text.h"
#include "platform/shutdown_service.h"
#include "platform/translate.h"
#include "platform/volumes.h"
#include "ripper/engine_job.h"
#include "ripper/movie_draft.h"
#include "ripper/movie_numbers.h"
#include "ripper/progress_figures.h"
#include "ripper/queue_observer.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_ui.h"
#include "ripper/title_catalogue.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int kThumbnailOffsetSeconds = 30;
constexpr const char* kSelectionNotStored = TRANSLATE_NOOP(
    "CConversionQueue",
    "the title choice could not be stored for the DVD source (is the settings folder full or "
    "read-only?).");
constexpr const char* kMovieNotWritten = TRANSLATE_NOOP(
    "CConversionQueue",
    "the movie could not be written (is the output disk full?). The unfinished files were "
    "removed.");
constexpr const char* kNotConverted =
    TRANSLATE_NOOP("CConversionQueue", "the title could not be read or converted.");
constexpr const char* kNothingWritten = TRANSLATE_NOOP(
    "CConversionQueue", "nothing could be read from the title, so nothing was written.");
constexpr const char* kStoppedEmpty = TRANSLATE_NOOP(
    "CConversionQueue",
    "it was cancelled before a picture and its sound were converted, so nothing was written.");

std::string reasonText(const char* reason) {
    return Translate("CConversionQueue", reason);
}

std::string failureReason(int result) {
    return reasonText(result == ENGINE_RESULT_FAILED ? kMovieNotWritten : kNotConverted);
}

// A run that converted, or stopped on request, leaves a usable file.
bool runSucceeded(int result) {
    return result == ENGINE_RESULT_DONE || result == ENGINE_RESULT_STOPPED;
}

// A file the engine wrote: the engine may report success for a title it could not read.
bool holdsData(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

// Removes a file the queue wrote; never a folder of that name.
void removeFile(const std::string& path) {
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(path, error)))
        fs::remove(path, error);
}

int64_t clockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string rowLabel(const TitleRow& row, int chapterPosition) {
    if (chapterPosition < 0)
        return FormatText(Translate("CConversionQueue", "entire Title%.2d.%.2d").c_str(),
                          row.titleSetIndex + 1, row.titleIndex + 1);
    return FormatText(Translate("CConversionQueue", "Chapter%2d in Title%.2d.%.2d").c_str(),
                      chapterPosition + 1, row.titleSetIndex + 1, row.titleIndex + 1);
}

} // namespace

CConversionQueue::CConversionQueue(CTitleCatalogue& catalogue, RipSettings& settings,
                                   CEngineJob& job, IMessageBox& messages, IQueueObserver& observer,
                                   IShutdownService& shutdown)
    : m_catalogue(catalogue), m_settings(settings), m_job(job), m_messages(messages),
      m_observer(observer), m_shutdown(shutdown), m_freeBytes(FreeBytes),
      m_playable(engine::holds_picture_and_sound) {}

QueueOutcome CConversionQueue::StartConversion() {
    if (m_running)
        return {.refused = true, .jobs = {}};
    m_running = true;
    m_catalogue.SetConverting(true);
    m_outcome = QueueOutcome{};
    m_outcome.refused = !runQueue();
    m_catalogue.SetConverting(false);
    m_running = false;
    return m_outcome;
}

// False when a check refused the start.
bool CConversionQueue::runQueue() {
    if (m_catalogue.RowCount() == 0)
        return false;
    if (!discStillInPlace())
        return false;
    m_observer.ConversionStarting();
    if (!anyRowTicked())
        return false;
    if (!prepareOutputFolder())
        return false;
    if (!CheckFreeSpace(EstimateRequiredSpace()))
        return false;
    for (RipJob& job : AssignOutputNames())
        m_outcome.jobs.push_back({std::move(job), JobEnd::NotStarted, ""});

    m_converting = true;
    m_cancelled = false;
    m_silent = false;
    convertJobs();
    m_converting = false;
    m_observer.QueueEnded(m_outcome);
    if (!m_outcome.AllDone())
        return true;
    if (m_settings.shutdown)
        m_shutdown.PowerOff();
    m_messages.Show(Translate("CConversionQueue", "     Conversion Finished !      "), "Successful",
                    MessageKind::Information);
    return true;
}

// The video file number moves past every row passed, and past a cancelled row whose movie was
// kept; a row that failed leaves no file and keeps its number for the next start. A movie
// that found its number taken when it was done took a later one, and the number moves past
// that too.
void CConversionQueue::convertJobs() {
    for (JobOutcome& job : m_outcome.jobs) {
        passNumber(job.job.fileNumber);
        ConvertRow(job);
        if (job.end == JobEnd::Done || job.end == JobEnd::Stopped)
            passNumber(job.job.fileNumber + 1);
        if (job.end != JobEnd::Done)
            return;
    }
    passNumber(m_numberPastRows);
}

void CConversionQueue::passNumber(int number) {
    m_settings.videoFileNumber = std::max(m_settings.videoFileNumber, number);
}

void CConversionQueue::onEngineProgress(const EngineProgress* progress, void* context) {
    auto* queue = static_cast<CConversionQueue*>(context);
    if (!queue || !progress)
        return;
    const ProgressFigures figures = ProgressFiguresFor(progress->frame_number, queue->m_rowFrames,
                                                       clockMilliseconds() - queue->m_rowStartMs);
    queue->m_observer.RowProgress(figures, *progress);
}

void CConversionQueue::OnCancel(bool silently) {
    m_silent = m_silent || silently;
    m_cancelled = true;
    m_converting = false;
    m_job.Stop();
}

bool CConversionQueue::discStillInPlace() {
    bool labelRead = false;
    std::string identity = m_catalogue.DiscIdentity(m_catalogue.DiscPath(), &labelRead);
    if (!labelRead) {
        m_messages.Show(m_catalogue.LostDiscText(), "Information", MessageKind::Information);
        return false;
    }
    if (identity != m_catalogue.DiscLabel()) {
        m_messages.Show(
            Translate(
                "CConversionQueue",
                "You have changed the DVD movie disc, please reload it into the source list."),
            "Information", MessageKind::Information);
        return false;
    }
    return true;
}

bool CConversionQueue::anyRowTicked() const {
    const auto& rows = m_catalogue.Rows();
    return std::any_of(rows.begin(), rows.end(), [](const TitleRow& row) { return row.ticked; });
}

bool CConversionQueue::prepareOutputFolder() {
    std::string& folder = m_settings.outputFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::error_code error;
    fs::create_directories(folder, error);
    if (!IsLocalAbsolutePath(folder) || !fs::is_directory(folder, error)) {
        m_messages.Show(
            FormatText(Translate("CConversionQueue", "%s is invalid directory!").c_str(),
                       folder.c_str()),
            "Information", MessageKind::Information);
        return false;
    }
    // Said now, not after the first row as if the disc had failed.
    CMovieDraft probe;
    std::string reason;
    if (!probe.Create(folder, &reason)) {
        m_messages.Show(
            FormatText(Translate("CConversionQueue",
                                 "%s cannot be written to (%s). Please change the output folder.")
                           .c_str(),
                       folder.c_str(), reason.c_str()),
            "Information", MessageKind::Information);
        return false;
    }
    RemoveAbandonedDrafts(folder);
    return true;
}

int CConversionQueue::EstimateRequiredSpace() const {
    int64_t megabytes = 0;
    for (const TitleRow& row : m_catalogue.Rows()) {
        if (!row.ticked)
            continue;
        int64_t kbits =
            int64_t{m_settings.channels} * m_settings.audioBitrate + m_settings.videoBitrate;
        megabytes += static_cast<int64_t>(static_cast<double>(kbits) *
                                          std::max(row.end - row.start, 0.0) / 8192);
    }
    return static_cast<int>(std::min<int64_t>(megabytes, INT_MAX));
}

bool CConversionQueue::CheckFreeSpace(int requiredMegabytes) {
    std::optional<uint64_t> bytes = m_freeBytes(m_settings.outputFolder);
    if (!bytes)
        return true;
    if (*bytes / 1024 / 1024 > static_cast<uint64_t>(std::max(requiredMegabytes, 0)))
        return true;
    m_messages.Show(
        FormatText(Translate("CConversionQueue",
                             "Free space should be over %dMb.Please change the output folder.")
                       .c_str(),
                   requiredMegabytes),
        "Information", MessageKind::Information);
    return false;
}

void CConversionQueue::nameJob(RipJob& job, int number) const {
    job.fileNumber = number;
    job.moviePath = MovieFileName(m_settings.outputFolder, number, "MP4");
    job.thumbnailPath = MovieFileName(m_settings.outputFolder, number, "THM");
}

// Numbers already used in the output folder, by earlier rips or by movies copied back from a
// PSP, are passed over. These names are what a row expects; a row gets its name only once
// its movie is complete (CMovieDraft), the next free one should another rip have taken it.
std::vector<RipJob> CConversionQueue::AssignOutputNames() {
    std::set<int> taken = TakenMovieNumbers(m_settings.outputFolder);
    std::vector<RipJob> jobs;
    int number = m_settings.videoFileNumber;
    for (int k = 0; k < m_catalogue.RowCount(); ++k) {
        number = FreeMovieNumber(taken, number);
        if (m_catalogue.Rows()[static_cast<size_t>(k)].ticked) {
            jobs.push_back(jobOf(k));
            nameJob(jobs.back(), number);
        }
        ++number;
    }
    m_numberPastRows = number;
    return jobs;
}

// A range that ends within a frame of its title's end (the slider's whole seconds may even
// pass it) goes to the end of what the disc holds.
RipJob CConversionQueue::jobOf(int index) const {
    const TitleRow& row = m_catalogue.Rows()[static_cast<size_t>(index)];
    const int chapterPosition = row.IsTitle() ? -1 : index - row.parent - 1;
    const double frame = m_settings.frameRate > 0 ? 1 / m_settings.frameRate : 0;
    RipJob job;
    job.label = rowLabel(row, chapterPosition);
    job.rowName = row.IsTitle() ? row.name : job.label;
    job.discPath = m_catalogue.DiscPath();
    job.titleIndex = row.titleIndex;
    job.titleSetIndex = row.titleSetIndex;
    job.audio = row.audio;
    job.subtitle = row.subtitle;
    job.start = row.start;
    job.end = row.end;
    job.toTitleEnd = row.end >= row.titleLength - frame;
    job.opensTitle = chapterPosition <= 0;
    job.wholeTitle = row.IsTitle() && row.start < frame && job.toTitleEnd;
    return job;
}

void CConversionQueue::ConvertRow(JobOutcome& outcome) {
    RipJob& job = outcome.job;
    m_rowFrames = static_cast<int64_t>((job.end - job.start) * m_settings.frameRate);
    m_rowStartMs = clockMilliseconds();
    m_observer.RowStarted(
        job,
        FormatText(Translate("CConversionQueue", "Converting %s ...").c_str(), job.label.c_str()));

    CMovieDraft draft;
    std::string reason;
    if (!draft.Create(m_settings.outputFolder, &reason)) {
        failRow(outcome, folderFailure(reason));
        return;
    }
    m_job.SetProgressCallback(&CConversionQueue::onEngineProgress, this);
    int result = m_job.RunMovie(job, m_settings, draft.MoviePath());
    std::string failure = runFailure(result, draft.MoviePath());
    if (!failure.empty()) {
        failRow(outcome, failure);
        return;
    }
    // A cancel keeps what was converted only when it plays.
    if (result == ENGINE_RESULT_STOPPED && !m_playable(draft.MoviePath())) {
        failRow(outcome, reasonText(kStoppedEmpty), true);
        return;
    }
    int number = draft.PublishMovie(job.fileNumber, &reason);
    if (number < 0) {
        failRow(outcome, folderFailure(reason));
        return;
    }
    nameJob(job, number);
    outcome.end = JobEnd::Stopped; // the movie stands under its name from here on
    if (!makeThumbnail(outcome, draft))
        return;
    if (!m_cancelled)
        outcome.end = JobEnd::Done;
    endRow(outcome);
}

void CConversionQueue::endRow(JobOutcome& job) {
    m_job.SetProgressCallback(nullptr, nullptr);
    m_observer.RowEnded(job);
}

// Why the run that was to write `written` failed; empty when it did not.
std::string CConversionQueue::runFailure(int result, const std::string& written) const {
    std::error_code error;
    if (!fs::is_directory(m_settings.outputFolder, error))
        return folderFailure("");
    if (!m_job.SelectionStored())
        return reasonText(kSelectionNotStored);
    if (!runSucceeded(result))
        return failureReason(result);
    return holdsData(written) ? "" : reasonText(kNothingWritten);
}

std::string CConversionQueue::folderFailure(const std::string& reason) const {
    std::error_code error;
    if (!fs::is_directory(m_settings.outputFolder, error))
        return FormatText(Translate("CConversionQueue", "the output folder %s is gone.").c_str(),
                          m_settings.outputFolder.c_str());
    return FormatText(
        Translate("CConversionQueue", "the output folder %s cannot be written to (%s).").c_str(),
        m_settings.outputFolder.c_str(), reason.c_str());
}

// The thumbnail from the first picture of the range, or 30 s into a long title or first
// chapter. A thumbnail already there is kept. It is made after a cancel too: the stop is
// forgotten for it. Should it be stopped all the same (a second cancel), the movie is kept
// without it.
bool CConversionQueue::makeThumbnail(JobOutcome& outcome, CMovieDraft& draft) {
    const RipJob& job = outcome.job;
    std::error_code error;
    if (fs::is_regular_file(job.thumbnailPath, error))
        return true;
    int seconds = static_cast<int>(job.end - job.start);
    int offset = seconds > kThumbnailOffsetSeconds && job.opensTitle ? kThumbnailOffsetSeconds : 0;
    // The picture's single frame against the movie's total would set the figures back to 0 %.
    m_job.SetProgressCallback(nullptr, nullptr);
    m_job.ClearStop();
    int result = m_job.RunThumbnail(job, m_settings, job.start + offset, draft.PicturePath());
    if (result == ENGINE_RESULT_STOPPED && !holdsData(draft.PicturePath()))
        return true;
    std::string failure = runFailure(result, draft.PicturePath());
    std::string reason;
    if (failure.empty() && !draft.PublishPicture(job.thumbnailPath, &reason))
        failure = FormatText(
            Translate("CConversionQueue", "the thumbnail could not be given its name (%s).")
                .c_str(),
            reason.c_str());
    if (!failure.empty()) {
        failRow(outcome, failure);
        return false;
    }
    return true;
}

// The row's movie goes when it had been named; its unfinished files go with the draft. After
// a cancel the user knows why the row ended: no message, unless nothing at all was kept.
void CConversionQueue::failRow(JobOutcome& outcome, const std::string& reason,
                               bool evenWhenCancelled) {
    if (outcome.end == JobEnd::Stopped)
        removeFile(outcome.job.moviePath);
    outcome.end = JobEnd::Failed;
    outcome.reason = reason;
    endRow(outcome);
    if (m_cancelled && (!evenWhenCancelled || m_silent))
        return;
    m_messages.Show(FormatText(Translate("CConversionQueue", "Converting %s failed: %s").c_str(),
                               outcome.job.label.c_str(), reason.c_str()),
                    "Error", MessageKind::Error);
}
