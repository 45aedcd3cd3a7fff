/*
 * Turns the converter's output into updates of the current SourceItem. Parse collects characters
 * into m_partial and passes each finished line to ParseLine. Finish must be called once the output
 * ends, so that a last line without a break is parsed too. ParseLine keeps other lines as messages
 * and reads the frame, size and time fields of status lines through Value and Seconds. ParseTime
 * notes when the time last moved and, for kDeviceIpod only, decides when the converter should be
 * stopped.
 */
#include "runner/progress_parser.h"

#include "profiles/device_table.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Longer lines are not status lines; they are not kept whole.
constexpr std::size_t kMaxLine = 4096;
// The converter reports this time before it has written anything.
constexpr double kMaxPosition = 1e9;

std::string_view TrimStart(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool IsStatusLine(std::string_view line) {
    return line.starts_with("frame=") || line.starts_with("size=") || line.starts_with("Lsize=");
}

// Where `key` starts a word of the line. The final report marks its size as "Lsize=", so a
// capital letter may stand before a key.
std::optional<std::string> Value(std::string_view line, std::string_view key) {
    // A match preceded by a lowercase letter lies inside a longer word, so the search moves on to
    // the next occurrence; the first match at a word start wins.
    for (std::size_t at = line.find(key); at != std::string_view::npos;
         at = line.find(key, at + 1)) {
        if (at > 0 && std::islower(static_cast<unsigned char>(line[at - 1])))
            continue;
        // Spaces after the key are skipped, so "frame=  123" gives "123"; the value ends at the
        // next space or tab.
        std::string_view rest = TrimStart(line.substr(at + key.size()));
        return std::string(rest.substr(0, rest.find_first_of(" \t")));
    }
    return std::nullopt;
}

// Seconds, or hours:minutes:seconds.
double Seconds(const std::string& text) {
    // Each ':' shifts the total up one unit, so "01:02:03.5" gives 1, then 62, then 3723.5
    // seconds. Text with no number, or a fourth part, gives NaN.
    double total = 0;
    const char* at = text.c_str();
    for (int part = 0; part < 3; ++part) {
        char* end = nullptr;
        double value = std::strtod(at, &end);
        if (end == at)
            return NAN;
        total = total * 60 + value;
        if (*end != ':')
            return total;
        at = end + 1;
    }
    return NAN;
}

} // namespace

std::string ErrorText(std::string_view line) {
    // The bracket form is rewritten only when " @ 0x" comes before the closing "] "; any other
    // line is returned unchanged apart from losing its mark.
    if (line.starts_with(kErrorMark))
        line = TrimStart(line.substr(kErrorMark.size()));
    std::size_t at = line.find(" @ 0x");
    std::size_t close = line.find("] ");
    if (line.starts_with('[') && at != std::string_view::npos && close != std::string_view::npos &&
        at < close)
        return std::string(line.substr(1, at - 1)) + ": " + std::string(line.substr(close + 2));
    return std::string(line);
}

bool IsRealPosition(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds < kMaxPosition;
}

bool ProgressParser::Parse(std::string_view chunk, int64_t elapsedMs, int64_t nowMs,
                           SourceItem& item) {
    bool stop = false;
    for (char c : chunk) {
        if (c != '\r' && c != '\n') {
            // Characters past kMaxLine are dropped, but the kept start is still parsed when the
            // line ends.
            if (m_partial.size() < kMaxLine)
                m_partial += c;
            continue;
        }
        // ParseLine is called first so that it runs for every line even after a stop was asked
        // for; "\r\n" yields an empty line, which ParseLine ignores.
        stop = ParseLine(m_partial, elapsedMs, nowMs, item) || stop;
        m_partial.clear();
    }
    return stop;
}

bool ProgressParser::Finish(int64_t elapsedMs, int64_t nowMs, SourceItem& item) {
    bool stop = ParseLine(m_partial, elapsedMs, nowMs, item);
    m_partial.clear();
    return stop;
}

bool ProgressParser::ParseLine(std::string_view line, int64_t elapsedMs, int64_t nowMs,
                               SourceItem& item) {
    line = TrimStart(line);
    if (line.empty())
        return false;
    if (!IsStatusLine(line)) {
        m_lastMessage = std::string(line);
        if (line.starts_with(kErrorMark) && m_firstError.empty())
            m_firstError = ErrorText(line);
        return false;
    }
    // The frames done so far divided by the elapsed milliseconds, times 1000, give the rate: 600
    // frames after 20000 ms is 30. This is skipped on kDeviceIpod, whose rate comes from the time
    // instead, and while no time has elapsed.
    if (auto frame = Value(line, "frame="); frame && m_device != kDeviceIpod && elapsedMs > 0)
        item.framesPerSecond = std::strtod(frame->c_str(), nullptr) * 1000.0 / elapsedMs;
    if (auto size = Value(line, "size="))
        item.sizeKB = static_cast<int>(std::strtol(size->c_str(), nullptr, 10));
    if (auto time = Value(line, "time="))
        return ParseTime(Seconds(*time), elapsedMs, nowMs, item);
    return false;
}

bool ProgressParser::ParseTime(double seconds, int64_t elapsedMs, int64_t nowMs, SourceItem& item) {
    if (!IsRealPosition(seconds))
        return false;
    // m_lastTime starts at -1, so the first real time always counts as a change and sets the stall
    // clock.
    if (seconds != m_lastTime) {
        m_lastTime = seconds;
        m_lastAdvanceMs = nowMs;
    }
    item.currentSeconds = seconds;
    if (m_device != kDeviceIpod)
        return false;
    if (elapsedMs > 0)
        item.framesPerSecond = seconds * 1000.0 / elapsedMs;
    // The converter starts at the whole second of the range's start and runs to its end.
    double length =
        item.endSeconds > item.beginSeconds ? item.endSeconds - std::trunc(item.beginSeconds) : 0;
    // A range of 12.7 to 40 s gives a length of 40 − 12 = 28, so the stop comes once the time
    // reaches 28; with no range, only a stall stops the converter.
    bool done = length > 0 && seconds >= length;
    bool stalled = nowMs - m_lastAdvanceMs >= kStallMs;
    return done || stalled;
}
