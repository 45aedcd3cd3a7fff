#pragma once

#include "profiles/source_item.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads a converter's output into the current item. The output is cut into lines at "\r" and
// "\n" (a line split between two reads is joined again); only status lines, those that start
// with "frame=" or "size=", are read: "frame=" gives the frame rate of the conversion, "size="
// the output size in kB, "time=" the converted seconds (also as hours:minutes:seconds). A time
// that is no real position (not finite, negative, or the converter's "nothing written yet"
// value of 1e10) is ignored. Other lines are the converter's messages: the first it marks as an
// error ("A>", which its libraries' errors carry too) and the last one are kept to say why a
// run failed.
class ProgressParser {
public:
    // A converter whose time has not moved for this long, while it still reports, has stalled.
    static constexpr int64_t kStallMs = 60000;

    explicit ProgressParser(int device) : m_device(device) {}

    // Parses a chunk. `elapsedMs` is the time since the item started, `nowMs` a monotonic
    // clock. True when the converter should be stopped: on the custom-settings device, once the
    // time reaches the range's length or has stalled.
    bool Parse(std::string_view chunk, int64_t elapsedMs, int64_t nowMs, SourceItem& item);
    // The end of the output: parses a last line that had no line break.
    bool Finish(int64_t elapsedMs, int64_t nowMs, SourceItem& item);

    const std::string& LastMessage() const { return m_lastMessage; }
    // The first error line, without its mark; "" when there was none.
    const std::string& FirstError() const { return m_firstError; }

private:
    bool ParseLine(std::string_view line, int64_t elapsedMs, int64_t nowMs, SourceItem& item);
    bool ParseTime(double seconds, int64_t elapsedMs, int64_t nowMs, SourceItem& item);

    int m_device;
    std::string m_partial;
    std::string m_lastMessage;
    std::string m_firstError;
    double m_lastTime = -1;
    int64_t m_lastAdvanceMs = 0;
};

// The converter's error mark, at the start of an error line.
inline constexpr std::string_view kErrorMark = "A>";

// An error line for the user: without its mark, and "[name @ 0x...] text" as "name: text".
std::string ErrorText(std::string_view line);

// True when a converter's time is a real position of the output.
bool IsRealPosition(double seconds);
