// What the DVD source delivers on its next opening: a title range with its audio track,
// subtitle and frame rate. Each engine run hands its own selection to the source that serves
// its input, inside the process, just before the run; nothing outside the process takes part.
#pragma once

#include <string>

struct SourceSelection {
    std::string path; // the disc folder
    int audio = 0;
    int subtitle = 0;      // 0: none, n: subtitle stream n-1
    int titleIndex = 0;    // the title's index within its set
    int titleSetIndex = 0; // the set's index
    double start = 0;
    double end = 0;         // 0: to the end of the title
    int frameRateIndex = 3; // 0 to 4 for 23.976, 24, 25, 29.97, 30 pictures a second
};

// A source that takes a selection for its next opening.
class ISourceSelectionTarget {
public:
    virtual void SelectSource(const SourceSelection& selection) = 0;

protected:
    ~ISourceSelectionTarget() = default;
};
