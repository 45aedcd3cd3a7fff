#include "ripper/rip_command.h"

#include "engine/engine.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/shutdown_service.h"
#include "ripper/conversion_queue.h"
#include "ripper/engine_job.h"
#include "ripper/progress_figures.h"
#include "ripper/rip_settings.h"
#include "ripper/ripper_ui.h"
#include "ripper/title_catalogue.h"
#include "ripper/vorbisfile_disc_library.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

const char* const kPresetNames[6] = {"low",    "acceptable", "normal",
                                     "medium", "excellent",  "superb"};

bool parseNumber(const std::string& text, int* number) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 100000)
        return false;
    *number = static_cast<int>(value);
    return true;
}

std::optional<int> parsePreset(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int p = 0; p < 6; ++p) {
        if (text == kPresetNames[p] || text == std::to_string(p))
            return p;
    }
    return std::nullopt;
}

// Messages and the progress window of the queue, on the terminal. No folder browser and no
// shutdown: a command does not power the machine off.
class CTerminalUi : public IMessageBox,
                    public IRipperDialogs,
                    public IProgressView,
                    public IShutdownService {
public:
    CTerminalUi(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    void Show(const std::string& text, const std::string& caption, MessageKind) override {
        if (caption == "Successful")
            m_finished = true;
        else
            m_err << "dravik: " << text << "\n";
    }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return {}; }
    void ShowLoading() override {}
    void HideLoading() override {}
    void OpenProgress(const std::string& text) override { m_out << text << "\n"; }
    void CloseProgress() override { m_out << "\n"; }
    bool PowerOff() override { return false; }

    bool Finished() const { return m_finished; }
    std::ostream& Out() { return m_out; }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_finished = false;
};

struct ProgressContext {
    CTerminalUi* ui;
    CConversionQueue* queue;
};

void printProgress(const EngineProgress* progress, void* context) {
    auto* target = static_cast<ProgressContext*>(context);
    const CConversionQueue& queue = *target->queue;
    ProgressFigures figures = ProgressFiguresFor(progress->frame_number, queue.RowFrameTotal(),
                                                 queue.RowElapsedMilliseconds());
    target->ui->Out() << "\r  " << figures.text << ", " << progress->size_kb << " kB" << std::flush;
}

// Runs after every packet. A SIGINT or SIGTERM has stopped the engine's run (which finishes
// its movie); the queue stops after that row, as after Cancel in the progress window.
void stopOnSignal(void* context) {
    auto* target = static_cast<ProgressContext*>(context);
    if (engine_stop_signal_received() && !target->queue->WasCancelled())
        target->queue->OnCancel();
}

std::vector<int> titleRows(const CTitleCatalogue& catalogue) {
    std::vector<int> rows;
    for (int i = 0; i < catalogue.RowCount(); ++i) {
        if (catalogue.Rows()[static_cast<size_t>(i)].parent < 0)
            rows.push_back(i);
    }
    return rows;
}

// Ticks the rows of the request; false, with a message, when they are not listed.
bool tickRows(CTitleCatalogue& catalogue, const RipRequest& request, std::ostream& err) {
    if (request.scope == RipRequest::Scope::Longest)
        return true;
    std::vector<int> titles = titleRows(catalogue);
    for (int i = 0; i < catalogue.RowCount(); ++i)
        catalogue.Row(i).checked = request.scope == RipRequest::Scope::All &&
                                   catalogue.Rows()[static_cast<size_t>(i)].parent < 0;
    if (request.scope == RipRequest::Scope::All)
        return true;
    if (request.title < 1 || request.title > static_cast<int>(titles.size())) {
        err << "dravik: the disc lists " << titles.size() << " titles; there is no title "
            << request.title << "\n";
        return false;
    }
    int titleRow = titles[static_cast<size_t>(request.title - 1)];
    if (request.scope == RipRequest::Scope::Title) {
        catalogue.Row(titleRow).checked = 1;
        return true;
    }
    for (int i = titleRow + 1; i < catalogue.RowCount(); ++i) {
        CTreeGridRowInfo& row = catalogue.Row(i);
        if (row.parent != titleRow)
            break;
        if (row.chapterIndex == request.chapter - 1) {
            row.checked = 1;
            return true;
        }
    }
    err << "dravik: title " << request.title << " lists no chapter " << request.chapter
        << " (chapters shorter than a second are left out)\n";
    return false;
}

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

// Prints which ticked rows became movies; true when all of them did.
bool reportRows(const CTitleCatalogue& catalogue, std::ostream& out) {
    bool allWritten = true;
    for (const CTreeGridRowInfo& row : catalogue.Rows()) {
        if (!row.checked || row.item->outputPath.empty()) // refused before naming
            continue;
        bool written = row.item->written;
        out << (written ? "wrote " : "did not write ") << row.item->outputPath << "\n";
        allWritten = allWritten && written;
    }
    return allWritten;
}

} // namespace

const char* RipUsage() {
    return "usage: dravik --rip DISC --out FOLDER [--title N | --chapter T.C | --all] "
           "[--preset P]\n"
           "  DISC        a folder holding a DVD-Video disc (with VIDEO_TS)\n"
           "  --title N   the N-th title of the list (default: the longest title)\n"
           "  --chapter T.C  chapter C of the T-th title\n"
           "  --all       every title\n"
           "  --preset P  low, acceptable, normal, medium, excellent, superb (or 0 to 5)\n";
}

std::optional<RipRequest> ParseRipArguments(const std::vector<std::string>& arguments,
                                            std::string* error) {
    RipRequest request;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        std::string value = hasValue ? arguments[i + 1] : "";
        if (option == "--all") {
            request.scope = RipRequest::Scope::All;
            continue;
        }
        if (!hasValue && option.rfind("--", 0) == 0) {
            *error = "missing value for " + option;
            return std::nullopt;
        }
        if (option == "--out") {
            request.out = value;
        } else if (option == "--title") {
            request.scope = RipRequest::Scope::Title;
            if (!parseNumber(value, &request.title)) {
                *error = "--title takes a number: " + value;
                return std::nullopt;
            }
        } else if (option == "--chapter") {
            request.scope = RipRequest::Scope::Chapter;
            size_t dot = value.find('.');
            if (dot == std::string::npos || !parseNumber(value.substr(0, dot), &request.title) ||
                !parseNumber(value.substr(dot + 1), &request.chapter)) {
                *error = "--chapter takes TITLE.CHAPTER: " + value;
                return std::nullopt;
            }
        } else if (option == "--preset") {
            request.preset = parsePreset(value);
            if (!request.preset) {
                *error = "unknown preset: " + value;
                return std::nullopt;
            }
        } else if (request.disc.empty() && option.rfind("--", 0) != 0) {
            request.disc = option;
            continue;
        } else {
            *error = "unexpected argument: " + option;
            return std::nullopt;
        }
        ++i;
    }
    if (request.disc.empty() || request.out.empty()) {
        *error = "a disc folder and --out FOLDER are needed";
        return std::nullopt;
    }
    return request;
}

int RunRip(const RipRequest& request, std::ostream& out, std::ostream& err) {
    RipSettings settings;
    settings.LoadSettings(OptionFilePath());
    if (request.preset)
        settings.ChoosePreset(*request.preset);
    std::error_code ignored;
    settings.outputFolder = fs::absolute(request.out, ignored).string();
    settings.shutdown = 0;

    CTerminalUi ui(out, err);
    CVorbisfileDiscLibrary library;
    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    CEngineJob job(engine, registry, PlaceholderPath());
    CTitleCatalogue catalogue(library, ui, ui);
    CConversionQueue queue(catalogue, settings, job, ui, ui, ui);
    ProgressContext progress{&ui, &queue};
    queue.SetProgressCallback(printProgress, &progress);
    // Kept however the rows end: a stopped or failed rip still used the numbers before it.
    queue.SetSettingsSaver(
        [&settings, &err] { saveVideoFileNumber(settings.videoFileNumber, err); });

    catalogue.OpenDiscFolder(fs::absolute(request.disc, ignored).string());
    if (catalogue.RowCount() == 0) {
        err << "dravik: no title of a second or more to rip in " << request.disc << "\n";
        return 1;
    }
    if (!tickRows(catalogue, request, err))
        return 1;
    engine_set_message_pump(stopOnSignal, &progress);
    queue.StartConversion();
    engine_set_message_pump(nullptr, nullptr);
    engine_set_progress_callback(nullptr, nullptr);
    bool allWritten = reportRows(catalogue, out);
    if (queue.WasCancelled()) {
        err << "dravik: stopped by a signal; the row being written was ended\n";
        return 1;
    }
    return ui.Finished() && allWritten ? 0 : 1;
}
