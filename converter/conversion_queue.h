#pragma once

#include "platform/translate.h"
#include "runner/conversion_session.h"
#include "runner/device_pipelines.h"
#include "runner/process_runner.h"

#include <functional>
#include <string>
#include <vector>

// The queue behind the Start and Stop buttons: converts every ticked item with the pipeline of
// the device chosen at that moment, cleans up after a Stop, and ends with a message or a
// shutdown of the computer.
class ConversionQueue {
public:
    explicit ConversionQueue(ConversionSession& session);

    // The RealMedia first pass (item index): writes the item's intermediate file.
    using FirstPass = std::function<void(int)>;
    void SetFirstPass(FirstPass firstPass) { m_firstPass = std::move(firstPass); }

    // Start: converts the ticked items one after the other.
    void ConvertQueue();
    // Stop: sets the cancel flag, stops the running converter and deletes the current item's
    // unfinished files as the device's clean-up table says.
    void StopConversion();

    // Items of the last run that failed.
    int FailedCount() const { return m_failed; }

private:
    bool ConvertItem(int index); // false when the queue was cancelled
    bool CanStart(const SourceItem& item);
    bool ReadSource(const SourceItem& item);
    void ResetItems();
    void DeleteStopFiles();
    void DeleteUnfinishedFiles();

    ConversionSession& m_session;
    ProcessRunner m_runner;
    DevicePipelines m_pipelines;
    FirstPass m_firstPass;
    std::vector<std::string> m_stopFiles; // what the last Stop deleted
    int m_failed = 0;
};

inline constexpr const char* kNoOutputFolderMessage =
    TRANSLATE_NOOP("ConversionQueue", "Please set the output directory firstly");
inline constexpr const char* kFinishedMessage =
    TRANSLATE_NOOP("ConversionQueue", "  Converting Finished  ");
// The number of items finished, and of those ticked.
inline constexpr const char* kStoppedMessage =
    TRANSLATE_NOOP("ConversionQueue", "  Converting stopped: %d of %d files finished  ");
inline constexpr const char* kEmptyRangeMessage = TRANSLATE_NOOP(
    "ConversionQueue",
    "The range of %s is empty: its Begin Time and End Time are the same.\nWiden it with the "
    "slider, or untick the file.");
inline constexpr const char* kNoPictureReason =
    TRANSLATE_NOOP("ConversionQueue", "has no picture: a movie needs one");
inline constexpr const char* kSomeFailedMessage = TRANSLATE_NOOP(
    "ConversionQueue",
    "Converting finished, but some files could not be converted: the Progress column says why.");
inline constexpr const char* kSomeFailedNoShutdownMessage = TRANSLATE_NOOP(
    "ConversionQueue",
    "Converting finished, but some files could not be converted: the Progress column says why.\n"
    "The computer was not shut down.");
