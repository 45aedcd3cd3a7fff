#include "ripper/rip_command.h"

#include "engine/engine.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/shutdown_service.h"
#include "platform/time_text.h"
#include "ripper/conversion_queue.h"
#include "ripper/engine_job.h"
#include "ripper/queue_observer.h"
#include "ripper/rip_selection.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_ui.h"
#include "ripper/title_catalogue.h"
#include "ripper/vorbisfile_disc_library.h"

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// Keeps only the grown video file number of this run in the settings file; says so when the
// file cannot be written.
void saveVideoFileNumber(int number, std::ostream& err) {
    RipSettings stored;
    stored.LoadSettings(OptionFilePath());
    stored.videoFileNumber = number;
    if (!stored.SaveSettings(OptionFilePath()))
        err << "dravik: the video file number " << number << " could not be saved to "
            << OptionFilePath() << "\n";
}

// Messages and the progress of the queue, on the terminal. No folder browser and no
// shutdown: a command does not power the machine off.
class CTerminalUi : public IMessageBox,
                    public IRipperDialogs,
                    public IQueueObserver,
                    public IShutdownService {
public:
    CTerminalUi(std::ostream& out, std::ostream& err, const RipSettings& settings)
        : m_out(out), m_err(err), m_settings(settings) {}

    // Messages go to the error stream, framed by blanks or not.
    void Show(const std::string& text, const std::string&, MessageKind) override {
        const size_t first = text.find_first_not_of(' ');
        const size_t last = text.find_last_not_of(' ');
        m_err << "dravik: "
              << (first == std::string::npos ? "" : text.substr(first, last - first + 1)) << "\n";
    }
    std::optional<std::string> BrowseForDisc(const std::string&) override { return {}; }
    void ShowLoading() override {}
    void HideLoading() override {}
    bool PowerOff() override { return false; }

    // What is converted: the whole title, or the range of a title or chapter.
    void RowStarted(const RipJob& job, const std::string& text) override {
        if (job.wholeTitle)
            m_out << text << "\n";
        else
            m_out << "Converting " << job.rowName << " from " << TimeText(job.start) << " to "
                  << TimeText(job.end) << " ...\n";
    }
    void RowProgress(const ProgressFigures& figures, const EngineProgress& progress) override {
        m_out << "\r  " << figures.text << ", " << progress.size_kb << " kB" << std::flush;
    }
    void RowEnded(const JobOutcome&) override { m_out << "\n"; }
    // Kept however the rows end: a stopped or failed rip still used the numbers before it.
    void QueueEnded(const QueueOutcome&) override {
        saveVideoFileNumber(m_settings.videoFileNumber, m_err);
    }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    const RipSettings& m_settings;
};

// Runs after every packet. A SIGINT or SIGTERM has stopped the engine's run (which finishes
// its movie); the queue stops after that row, as after Cancel in the progress window.
void stopOnSignal(void* context) {
    auto* queue = static_cast<CConversionQueue*>(context);
    if (engine_stop_signal_received() && !queue->WasCancelled())
        queue->OnCancel();
}

// Prints which ticked rows became movies.
void reportRows(const QueueOutcome& outcome, std::ostream& out) {
    for (const JobOutcome& job : outcome.jobs) {
        const bool written = job.end == JobEnd::Done || job.end == JobEnd::Stopped;
        out << (written ? "wrote " : "did not write ") << job.job.moviePath << "\n";
    }
}

} // namespace

int RunRip(const RipRequest& request, std::ostream& out, std::ostream& err) {
    RipSettings settings;
    settings.LoadSettings(OptionFilePath());
    if (request.preset)
        settings.ChoosePreset(*request.preset);
    std::error_code ignored;
    settings.outputFolder = fs::absolute(request.out, ignored).string();
    settings.shutdown = 0;

    CTerminalUi ui(out, err, settings);
    CVorbisfileDiscLibrary library;
    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    CEngineJob job(engine, registry, PlaceholderPath());
    CTitleCatalogue catalogue(library, ui, ui);
    CConversionQueue queue(catalogue, settings, job, ui, ui, ui);

    // A refused disc has said why through the terminal's message box.
    if (catalogue.OpenDiscPath(fs::absolute(request.disc, ignored).string()) !=
        DiscOpenResult::Opened)
        return 1;
    if (request.list) {
        ListDiscRows(catalogue, out);
        return 0;
    }
    if (catalogue.RowCount() == 0) {
        err << "dravik: no title of a second or more to rip in " << request.disc << "\n";
        return 1;
    }
    if (!SelectRows(catalogue, request, err))
        return 1;
    engine_set_message_pump(stopOnSignal, &queue);
    const QueueOutcome outcome = queue.StartConversion();
    engine_set_message_pump(nullptr, nullptr);
    engine_set_progress_callback(nullptr, nullptr);
    reportRows(outcome, out);
    if (queue.WasCancelled()) {
        err << "dravik: stopped by a signal; the row being written was ended\n";
        return 1;
    }
    return outcome.AllDone() ? 0 : 1;
}
