#pragma once

#include <vector>

// One step of a list device's pipeline.
struct PipelineStep {
    enum Kind {
        kStatus,      // set the item's status to `value`
        kProgress,    // run command `value` with progress, then stop the converter
        kHidden,      // run command `value` hidden
        kCancelCheck, // on a cancel: status "Canceled" and end the pipeline
        kDelete,      // delete the output folder's file OutputName + `suffix`
    };
    Kind kind;
    int value = 0;
    const char* suffix = nullptr;

    bool operator==(const PipelineStep&) const = default;
};

// The steps of a list device (1 .. 5) in order; the 3GP type matters for device 2 only.
// Command k is the value at position k of the selected profile section.
std::vector<PipelineStep> PipelineSteps(int device, int type3gp);
