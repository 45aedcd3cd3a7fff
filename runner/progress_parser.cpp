#include "runner/progress_parser.h"

#include "profiles/device_table.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Where `key` starts a word of the text. The converter's final report marks its size as
// "Lsize=", so a capital letter may stand before a key; "bench: utime=" holds no time.
std::size_t FindKey(std::string_view text, std::string_view key) {
    for (std::size_t at = text.find(key); at != std::string_view::npos;
         at = text.find(key, at + 1)) {
        if (at == 0 || !std::islower(static_cast<unsigned char>(text[at - 1])))
            return at;
    }
    return std::string_view::npos;
}

// The `width` characters after `key`, when the text from the key on has at least
// `minimumLength` characters.
std::optional<std::string> Field(std::string_view text, std::string_view key, std::size_t width,
                                 std::size_t minimumLength) {
    std::size_t at = FindKey(text, key);
    if (at == std::string_view::npos || text.size() - at < minimumLength)
        return std::nullopt;
    return std::string(text.substr(at + key.size(), width));
}

} // namespace

bool ParseProgressChunk(std::string_view chunk, int device, int64_t elapsedMs, SourceItem& item) {
    chunk = chunk.substr(0, chunk.find('\0'));
    bool custom = device == kDeviceIpod;
    bool stop = false;

    if (auto frame = Field(chunk, "frame=", 6, 12); frame && !custom && elapsedMs > 0)
        item.framesPerSecond = std::strtod(frame->c_str(), nullptr) * 1000.0 / elapsedMs;

    if (auto size = Field(chunk, "size=", 8, 13))
        item.sizeKB = static_cast<int>(std::strtol(size->c_str(), nullptr, 10));

    if (auto time = Field(chunk, "time=", 5, 9)) {
        double seconds = std::strtod(time->c_str(), nullptr);
        if (custom) {
            // A time of 0 repeats while an encoder fills its delay; only a stall after the
            // start means the converter has stopped advancing.
            bool stalled = seconds > 0 && seconds == item.currentSeconds;
            stop = stalled || seconds >= item.endSeconds - item.beginSeconds;
            if (elapsedMs > 0)
                item.framesPerSecond = seconds * 1000.0 / elapsedMs;
        }
        item.currentSeconds = seconds;
    }
    return stop;
}
