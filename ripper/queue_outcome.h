// How a start of the queue ended: each ticked row's job and how it ended, with the reason when
// it failed.
#pragma once

#include "ripper/rip_job.h"

#include <algorithm>
#include <string>
#include <vector>

enum class JobEnd {
    Done,       // the movie and its thumbnail are written
    Stopped,    // cancelled: the movie converted so far is kept
    Failed,     // nothing of the row is left; `reason` says why
    NotStarted, // the queue ended before the row
};

struct JobOutcome {
    RipJob job;
    JobEnd end = JobEnd::NotStarted;
    std::string reason;
};

struct QueueOutcome {
    bool refused = false; // a check refused the start (said with a message): nothing ran
    std::vector<JobOutcome> jobs;

    int Count(JobEnd end) const {
        return static_cast<int>(std::count_if(jobs.begin(), jobs.end(),
                                              [end](const JobOutcome& j) { return j.end == end; }));
    }
    // What a finish message or a power-off needs: every ticked row written in full.
    bool AllDone() const {
        return !refused && !jobs.empty() && Count(JobEnd::Done) == static_cast<int>(jobs.size());
    }
};
