/*
 * Builds each list device's fixed step sequence. A kStatus value is a status code; a kProgress or
 * kHidden value is the position of a command in the selected profile section, so {S::kHidden, 3}
 * runs the value at position 3. A kDelete removes the output name plus its suffix, once the steps
 * that use that file have run.
 */
#include "runner/pipeline_steps.h"

#include "profiles/device_table.h"

namespace {

using S = PipelineStep;

std::vector<PipelineStep> ThreeGpSteps(int type3gp) {
    std::vector<PipelineStep> steps = {
        {S::kStatus, 1}, {S::kProgress, 1}, {S::kCancelCheck}, {S::kStatus, 2},
        {S::kHidden, 2}, {S::kCancelCheck}, {S::kHidden, 3},   {S::kDelete, 0, "_temp.3gp"},
    };
    // The AAC 3GP2 type appends a second stage with its own commands, cancel check and
    // temporary-file deletion.
    if (type3gp == kType3gp2Aac)
        steps.insert(steps.end(), {
                                      {S::kStatus, 3},
                                      {S::kHidden, 4},
                                      {S::kCancelCheck},
                                      {S::kHidden, 5},
                                      {S::kDelete, 0, "_temp_2.3g2"},
                                  });
    return steps;
}

} // namespace

std::vector<PipelineStep> PipelineSteps(int device, int type3gp) {
    switch (device) {
    case kDevicePsp:
        // The first command (the thumbnail) runs hidden before the movie.
        return {{S::kHidden, 1}, {S::kStatus, 1}, {S::kProgress, 2}, {S::kCancelCheck}};
    case kDevice3gp:
        return ThreeGpSteps(type3gp);
    case kDeviceXbox:
    case kDevicePocketPc:
        return {{S::kStatus, 1}, {S::kProgress, 1}, {S::kCancelCheck}};
    case kDevicePmp:
        return {
            {S::kStatus, 1},   {S::kProgress, 1},
            {S::kCancelCheck}, {S::kStatus, 5},
            {S::kHidden, 2},   {S::kCancelCheck},
            {S::kHidden, 3},   {S::kDelete, 0, "_temp.avi"},
            {S::kHidden, 4},   {S::kDelete, 0, "_temp.mp3"},
        };
    // Any other device gets no steps, so RunListDevice goes straight to its final output check.
    default:
        return {};
    }
}
