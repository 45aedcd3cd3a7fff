#include "ripper/engine_job.h"

#include "engine/engine_source.h"
#include "platform/placeholder.h"
#include "platform/registry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sched.h>
#include <string>
#include <thread>

namespace {

std::string format(const char* pattern, int a) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Numbers in "%f" form with a "." whatever the locale, since the engine and the DVD source
// read them back.
std::string fixed(double value, int precision) {
    char text[64];
    std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    return std::string(text, end.ptr);
}

// The most the engine takes.
constexpr int kMaxThreads = 16;

// The thumbnail's rate is the frame-rate index's exact rate, not the settings' double.
const char* const kThumbnailRates[5] = {"23.976024", "24.000000", "25.000000", "29.970030",
                                        "30.000000"};
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;

// The selection the DVD source reads for a run of `job` from `start`.
SourceSelection selectionOf(const RipJob& job, const RipSettings& settings, double start) {
    SourceSelection selection;
    selection.path = job.discPath;
    selection.audio = job.audio;
    selection.subtitle = job.subtitle;
    selection.titleIndex = job.titleIndex;
    selection.titleSetIndex = job.titleSetIndex;
    selection.start = start;
    selection.end = job.toTitleEnd ? 0 : job.end;
    selection.frameRateIndex = settings.frameRateIndex;
    return selection;
}

// The movie's title: its name without the extension.
std::string titleText(const std::string& moviePath) {
    size_t slash = moviePath.rfind('/');
    std::string name = slash == std::string::npos ? moviePath : moviePath.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

CEngineJob::CEngineJob(IEngineRunner& engine, const CRegistry& registry,
                       std::string placeholderPath)
    : m_engine(engine), m_registry(registry), m_placeholderPath(std::move(placeholderPath)) {}

void CEngineJob::SetProgressCallback(EngineProgressCallback callback, void* context) {
    m_engine.SetProgressCallback(callback, context);
}

void CEngineJob::Stop() {
    m_engine.RequestStop();
}

void CEngineJob::ClearStop() {
    m_engine.ClearStop();
}

// The selection travels with the run: rips in other processes, or other jobs of this one,
// write the same registry entries and the same placeholder, and must not change what this
// run reads.
const std::string& CEngineJob::WriteSourceSelection(const SourceSelection& selection) {
    m_selectionStored = RecreatePlaceholder(m_placeholderPath);
    if (!m_selectionStored)
        return m_placeholderPath;
    if (auto* source =
            dynamic_cast<ISourceSelectionTarget*>(engine::find_source(m_placeholderPath)))
        source->SelectSource(selection);
    writeRegistryEntries(selection);
    return m_placeholderPath;
}

void CEngineJob::writeRegistryEntries(const SourceSelection& selection) {
    // "title set" holds the title's index within its set and "title" the set's index; force
    // and synth are always 0.
    const std::pair<const char*, std::string> entries[] = {
        {"path", selection.path},
        {"audio", format("%d", selection.audio)},
        {"subtitle", format("%d", selection.subtitle)},
        {"title set", format("%d", selection.titleIndex)},
        {"title", format("%d", selection.titleSetIndex)},
        {"start", fixed(selection.start, 6)},
        {"end", fixed(selection.end, 6)},
        {"force", "0"},
        {"synth", "0"},
        {"fps", format("%d", selection.frameRateIndex)},
    };
    for (const auto& [name, text] : entries)
        m_registry.SetDefaultValue(std::string(kSourceSelectionKey) + "\\" + name, text);
}

int CEngineJob::RunMovie(const RipJob& job, const RipSettings& settings,
                         const std::string& outputPath) {
    if (m_running)
        return ENGINE_RESULT_NO_FILES;
    const SourceSelection selection = selectionOf(job, settings, job.start);
    const std::string& input = WriteSourceSelection(selection);
    m_arguments.Clear();
    // After "-i" only: the sound and picture encoders each run on a thread of their own,
    // while the DVD source decodes on the engine's thread, so that each decoded picture is
    // scaled by the core that made it. Reading ahead on a thread of its own as well handed
    // every decoded picture from one core to the other and cost more processor time than
    // it saved wall time.
    m_arguments.AddOption("-i", input);
    if (m_threads > 1)
        m_arguments.AddOption("-threads", format("%d", m_threads));
    m_arguments.AddOption("-title", titleText(job.moviePath.empty() ? outputPath : job.moviePath));
    m_arguments.AddOption("-f", "psp");
    m_arguments.AddOption("-r", fixed(settings.frameRate, 6));
    m_arguments.AddOption("-fixaspect", "");
    m_arguments.AddOption("-aspect", settings.AspectText());
    m_arguments.AddOption("-s", format("%dX%d", settings.width, settings.height));
    m_arguments.AddOption("-vol", format("%d", settings.volume));
    m_arguments.AddOption("-b", format("%d", settings.videoBitrate));
    m_arguments.AddOption("-ac", format("%d", settings.channels));
    m_arguments.AddOption("-ar", "48000");
    // The engine's audio bitrate is the whole stream's, so the figure is not split per
    // channel.
    m_arguments.AddOption("-ab", format("%d", settings.audioBitrate));
    if (settings.videoBitrate >= 768)
        m_arguments.AddOption("-muxvb", "768");
    if (selection.end > 0)
        m_arguments.AddOption("-t", fixed(selection.end - selection.start, 2));
    m_arguments.AddOption(outputPath, "");
    return runEngine();
}

int CEngineJob::RunThumbnail(const RipJob& job, const RipSettings& settings, double start,
                             const std::string& path) {
    if (m_running)
        return ENGINE_RESULT_NO_FILES;
    const std::string& input = WriteSourceSelection(selectionOf(job, settings, start));
    const int rate = settings.frameRateIndex;
    m_arguments.Clear();
    m_arguments.AddOption("-i", input);
    m_arguments.AddOption("-r", kThumbnailRates[rate >= 0 && rate < 5 ? rate : 3]);
    m_arguments.AddOption("-an", "");
    m_arguments.AddOption("-vframes", "1");
    // The thumbnail keeps the picture's shape: a wide title shows letterboxed.
    m_arguments.AddOption("-fixaspect", "");
    m_arguments.AddOption("-s", format("%dX%d", kThumbnailWidth, kThumbnailHeight));
    m_arguments.AddOption("-f", "singlejpeg");
    m_arguments.AddOption(path, "");
    return runEngine();
}

int CoreCount() {
    // The cores this process may run on (a container or `taskset` may allow fewer than the
    // machine has).
    cpu_set_t allowed;
    int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                    ? CPU_COUNT(&allowed)
                    : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxThreads);
}

int CEngineJob::runEngine() {
    if (!m_selectionStored)
        return ENGINE_RESULT_NO_FILES;
    m_running = true;
    const int result = m_engine.Run(m_arguments.Count(), m_arguments.Argv());
    m_running = false;
    return result;
}
