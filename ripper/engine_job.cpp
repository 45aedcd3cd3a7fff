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

SourceSelection CEngineJob::Selection() const {
    SourceSelection selection;
    selection.path = m_discPath;
    selection.audio = m_audio;
    selection.subtitle = m_subtitle;
    selection.titleIndex = m_titleIndex;
    selection.titleSetIndex = m_titleSetIndex;
    selection.start = m_start;
    selection.end = m_end;
    selection.frameRateIndex = m_frameRateIndex;
    return selection;
}

// The selection travels with the run: rips in other processes, or other jobs of this one,
// write the same registry entries and the same placeholder, and must not change what this
// run reads.
const std::string& CEngineJob::WriteSourceSelection() {
    m_selectionStored = RecreatePlaceholder(m_placeholderPath);
    if (!m_selectionStored)
        return m_placeholderPath;
    if (auto* source =
            dynamic_cast<ISourceSelectionTarget*>(engine::find_source(m_placeholderPath)))
        source->SelectSource(Selection());
    writeRegistryEntries();
    return m_placeholderPath;
}

void CEngineJob::writeRegistryEntries() {
    // "title set" holds the title's index within its set and "title" the set's index.
    const std::pair<const char*, std::string> entries[] = {
        {"path", m_discPath},
        {"audio", format("%d", m_audio)},
        {"subtitle", format("%d", m_subtitle)},
        {"title set", format("%d", m_titleIndex)},
        {"title", format("%d", m_titleSetIndex)},
        {"start", fixed(m_start, 6)},
        {"end", fixed(m_end, 6)},
        {"force", format("%d", m_force)},
        {"synth", format("%d", m_synth)},
        {"fps", format("%d", m_frameRateIndex)},
    };
    for (const auto& [name, text] : entries)
        m_registry.SetDefaultValue(std::string(kSourceSelectionKey) + "\\" + name, text);
}

std::string CEngineJob::titleText() const {
    if (!m_title.empty())
        return m_title;
    size_t slash = m_outputPath.rfind('/');
    std::string name = slash == std::string::npos ? m_outputPath : m_outputPath.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int CEngineJob::BuildConvertArgs() {
    if (m_running)
        return ENGINE_RESULT_NO_FILES;
    const std::string& input = WriteSourceSelection();
    m_arguments.Clear();
    // After "-i" only: the sound and picture encoders each run on a thread of their own,
    // while the DVD source decodes on the engine's thread, so that each decoded picture is
    // scaled by the core that made it. Reading ahead on a thread of its own as well handed
    // every decoded picture from one core to the other and cost more processor time than
    // it saved wall time.
    m_arguments.AddOption("-i", input);
    if (m_threads > 1)
        m_arguments.AddOption("-threads", format("%d", m_threads));
    m_arguments.AddOption("-title", titleText());
    m_arguments.AddOption("-f", "psp");
    m_arguments.AddOption("-r", fixed(m_frameRate, 6));
    m_arguments.AddOption("-fixaspect", "");
    m_arguments.AddOption("-aspect", m_aspect);
    m_arguments.AddOption("-s", format("%dX%d", m_width, m_height));
    m_arguments.AddOption("-vol", format("%d", m_volume));
    m_arguments.AddOption("-b", format("%d", m_videoBitrate));
    m_arguments.AddOption("-ac", format("%d", m_channels));
    m_arguments.AddOption("-ar", "48000");
    // The engine's audio bitrate is the whole stream's, so the figure is not split per
    // channel.
    m_arguments.AddOption("-ab", format("%d", m_audioBitrate));
    if (m_videoBitrate >= 768)
        m_arguments.AddOption("-muxvb", "768");
    if (m_end > 0)
        m_arguments.AddOption("-t", fixed(m_end - m_start, 2));
    m_arguments.AddOption(m_outputPath, "");
    return runEngine();
}

bool CEngineJob::BuildThumbnailArgs(const std::string& thumbnailPath, int width, int height) {
    if (m_running)
        return false;
    const std::string& input = WriteSourceSelection();
    m_arguments.Clear();
    m_arguments.AddOption("-i", input);
    m_arguments.AddOption(
        "-r",
        kThumbnailRates[m_frameRateIndex >= 0 && m_frameRateIndex < 5 ? m_frameRateIndex : 3]);
    m_arguments.AddOption("-an", "");
    m_arguments.AddOption("-vframes", "1");
    // The thumbnail keeps the picture's shape: a wide title shows letterboxed.
    m_arguments.AddOption("-fixaspect", "");
    m_arguments.AddOption("-s", format("%dX%d", width, height));
    m_arguments.AddOption("-f", "singlejpeg");
    m_arguments.AddOption(thumbnailPath, "");
    return runEngine() != 0;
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
        return m_lastResult = ENGINE_RESULT_NO_FILES;
    m_running = true;
    m_lastResult = m_engine.Run(m_arguments.Count(), m_arguments.Argv());
    m_running = false;
    return m_lastResult;
}
