// One run of the engine for the ripper: a title range into a PSP movie, or its thumbnail.
// The engine reads the placeholder path; the job hands its selection to the source that
// serves that path, in the process, right before each run. The registry entries are still
// written for other readers, but no run reads them back.
#pragma once

#include "disc/source_selection.h"
#include "ripper/arg_vector.h"
#include "ripper/engine_runner.h"
#include "ripper/rip_job.h"
#include "ripper/rip_settings.h"

#include <string>

class CRegistry;

// The registry key the selection is written under (for other readers).
inline constexpr const char* kSourceSelectionKey = "Software\\doru\\Param";

// The machine's processor cores, as many as the engine takes at most.
int CoreCount();

class CEngineJob {
public:
    CEngineJob(IEngineRunner& engine, const CRegistry& registry, std::string placeholderPath);

    // Threads of the movie run ("-threads" when more than 1); every core by default.
    void SetThreads(int threads) { m_threads = threads; }

    // The job's range into a PSP movie at `outputPath` (the job's draft), titled after the
    // job's movie name, in the picture size, rate, bitrates, channels, volume and aspect of
    // `settings`. Returns the engine's result. When the placeholder cannot be made the engine
    // is not run and the result is ENGINE_RESULT_NO_FILES. The engine is not reentrant: a run
    // asked for from inside a run (through its message pump) is refused at once, with nothing
    // changed.
    int RunMovie(const RipJob& job, const RipSettings& settings, const std::string& outputPath);
    // A 160 x 120 JPEG of the job's title from `start` on, at the rate of the settings'
    // frame-rate index, into `path`. Returns the engine's result, as RunMovie does.
    int RunThumbnail(const RipJob& job, const RipSettings& settings, double start,
                     const std::string& path);
    bool IsRunning() const { return m_running; }

    void SetProgressCallback(EngineProgressCallback callback, void* context);
    void Stop();
    // Forgets a stop, so that the next run goes to its end.
    void ClearStop();

    // Recreates the placeholder and, when that worked, hands `selection` to the source that
    // serves it and writes the registry entries (whose failure does not matter to a run).
    // Returns the placeholder path; SelectionStored() tells whether the placeholder was made.
    const std::string& WriteSourceSelection(const SourceSelection& selection);
    bool SelectionStored() const { return m_selectionStored; }

    // The vector of the last run.
    const CArgVector& Arguments() const { return m_arguments; }

private:
    void writeRegistryEntries(const SourceSelection& selection);
    int runEngine();

    IEngineRunner& m_engine;
    const CRegistry& m_registry;
    std::string m_placeholderPath;
    int m_threads = CoreCount(); // the movie run uses every core
    CArgVector m_arguments;
    bool m_selectionStored = false;
    bool m_running = false;
};
