// One run of the engine for the ripper: a title range into a PSP movie, or its thumbnail.
// The engine reads the placeholder path; the job hands its selection to the source that
// serves that path, in the process, right before each run. The registry entries are still
// written for other readers, but no run reads them back.
#pragma once

#include "disc/source_selection.h"
#include "ripper/arg_vector.h"
#include "ripper/engine_runner.h"

#include <string>

class CRegistry;

// The registry key the selection is written under (for other readers).
inline constexpr const char* kSourceSelectionKey = "Software\\doru\\Param";

// The machine's processor cores, as many as the engine takes at most.
int CoreCount();

class CEngineJob {
public:
    CEngineJob(IEngineRunner& engine, const CRegistry& registry, std::string placeholderPath);

    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void SetFrameRate(double rate) { m_frameRate = rate; }
    void SetFrameRateIndex(int index) { m_frameRateIndex = index; }
    void SetVideoBitrate(int kbits) { m_videoBitrate = kbits; }
    void SetAudioBitrate(int kbits) { m_audioBitrate = kbits; }
    void SetVolume(int percent) { m_volume = percent; }
    void SetChannels(int channels) { m_channels = channels; }
    void SetStart(double seconds) { m_start = seconds; }
    void SetEnd(double seconds) { m_end = seconds; }
    void SetAspect(const std::string& aspect) { m_aspect = aspect; }
    void SetOutputPath(const std::string& path) { m_outputPath = path; }
    // The movie's title ("-title"); by default the output file's name without extension.
    void SetTitle(const std::string& title) { m_title = title; }
    void SetDiscPath(const std::string& path) { m_discPath = path; }
    void SetAudio(int track) { m_audio = track; }
    void SetSubtitle(int subtitle) { m_subtitle = subtitle; }
    void SetTitleIndex(int index) { m_titleIndex = index; }
    void SetTitleSetIndex(int index) { m_titleSetIndex = index; }
    void SetForce(int force) { m_force = force; }
    void SetSynth(int synth) { m_synth = synth; }
    // Threads of the movie run ("-threads" when more than 1).
    void SetThreads(int threads) { m_threads = threads; }

    double Start() const { return m_start; }
    double End() const { return m_end; }

    void SetProgressCallback(EngineProgressCallback callback, void* context);
    void Stop();
    // Forgets a stop, so that the next run goes to its end.
    void ClearStop();

    // The movie run; returns the engine's result. When the placeholder cannot be made the
    // engine is not run and the result is ENGINE_RESULT_NO_FILES. The engine is not reentrant: a
    // run asked for from inside a run (through its message pump) is refused at once, with nothing
    // changed.
    int BuildConvertArgs();
    // The thumbnail run (a JPEG of width x height); true when the engine's result is not 0.
    // LastResult() holds the result itself.
    bool BuildThumbnailArgs(const std::string& thumbnailPath, int width, int height);
    int LastResult() const { return m_lastResult; }
    bool IsRunning() const { return m_running; }

    // Recreates the placeholder and, when that worked, hands the selection to the source that
    // serves it and writes the registry entries (whose failure does not matter to a run).
    // Returns the placeholder path; SelectionStored() tells whether the placeholder was made.
    const std::string& WriteSourceSelection();
    bool SelectionStored() const { return m_selectionStored; }
    SourceSelection Selection() const;

    const CArgVector& Arguments() const { return m_arguments; }

private:
    std::string titleText() const;
    void writeRegistryEntries();
    int runEngine();

    IEngineRunner& m_engine;
    const CRegistry& m_registry;
    std::string m_placeholderPath;

    int m_width = 320;
    int m_height = 240;
    double m_frameRate = 30000.0 / 1001.0;
    int m_frameRateIndex = 3;
    int m_videoBitrate = 768;
    int m_audioBitrate = 64;
    int m_volume = 100;
    int m_channels = 2;
    double m_start = 0;
    double m_end = 0;
    std::string m_aspect;
    std::string m_outputPath;
    std::string m_title;
    std::string m_discPath;
    int m_audio = 0;
    int m_subtitle = 0;
    int m_titleIndex = 0;
    int m_titleSetIndex = 0;
    int m_force = 0;
    int m_synth = 0;
    int m_threads = CoreCount(); // the movie run uses every core
    CArgVector m_arguments;
    bool m_selectionStored = false;
    bool m_running = false;
    int m_lastResult = ENGINE_RESULT_NO_FILES;
};
