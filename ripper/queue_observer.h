// What the conversion queue tells the window (or the terminal) while it works.
#pragma once

#include "ripper/progress_figures.h"
#include "ripper/queue_outcome.h"

#include <string>

struct EngineProgress;

class IQueueObserver {
public:
    virtual ~IQueueObserver() = default;
    // The checks passed and the rows are about to be converted: the preview must stop.
    virtual void ConversionStarting() {}
    // A row's conversion begins; `text` is "Converting " + its label + " ...".
    virtual void RowStarted(const RipJob& job, const std::string& text) = 0;
    // The engine's report on the row's movie, with the figures the queue made of it.
    virtual void RowProgress(const ProgressFigures& figures, const EngineProgress& progress) = 0;
    virtual void RowEnded(const JobOutcome& job) = 0;
    // Every row is done, stopped or failed, before the finish message and any power-off.
    virtual void QueueEnded(const QueueOutcome&) {}
};
