// One run of the engine for the ripper: a title range into a PSP movie, or its thumbnail.
// The selection goes to the DVD source through the registry; the engine reads the placeholder
// path, which the DVD source serves.
#pragma once

#include "ripper/arg_vector.h"
#include "ripper/engine_runner.h"

#include <string>

class CRegistry;

// The registry key that the DVD source reads the selection from.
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

    // The movie run; returns the engine's result. When the selection cannot be stored the
    // engine is not run (it would read an earlier selection) and the result is
    // ENGINE_RESULT_NO_FILES. The engine is not reentrant: a run asked for from inside a run
    // (through its message pump) is refused at once, with nothing changed.
    int BuildConvertArgs();
    // The thumbnail run (a JPEG of width x height); true when the engine's result is not 0.
    // LastResult() holds the result itself.
    bool BuildThumbnailArgs(const std::string& thumbnailPath, int width, int height);
    int LastResult() const { return m_lastResult; }
    bool IsRunning() const { return m_running; }

    // Recreates the placeholder and, when that worked, writes the selection for the DVD
    // source. Returns the placeholder path; SelectionStored() tells whether every entry was
    // written.
    const std::string& WriteSourceSelection();
    bool SelectionStored() const { return m_selectionStored; }

    const CArgVector& Arguments() const { return m_arguments; }

private:
    std::string titleText() const;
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
