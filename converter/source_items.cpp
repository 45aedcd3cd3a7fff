/*
 * Builds new source items and the numbers and names that keep them apart. A movie number is drawn
 * from the current second and moved past numbers already in use. An output name gets a "_N" suffix
 * when another item already has it. AppendSourceItem joins these steps and adds the finished item
 * to the session.
 */
#include "converter/source_items.h"

#include "profiles/command_template.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace {

// The classic C library's generator: values 0 .. 32767.
int FirstRandomValue(std::time_t seed) {
    uint32_t state = static_cast<uint32_t>(seed) * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

int Draw(int low, int high, std::time_t seed) {
    return low + FirstRandomValue(seed) * (high - low + 1) / 32767;
}

int FirstFree(int number, const std::function<bool(int)>& taken) {
    // An empty `taken` accepts the drawn number; otherwise numbers are tried upward one at a time
    // until one is free.
    while (taken && taken(number))
        ++number;
    return number;
}

} // namespace

bool IsRealMediaPath(const std::string& path) {
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    // The search starts at the dot, so "clip.rmvb" and "x.wrm" match, while "a.rm/clip" is
    // rejected above because its last dot lies before the last slash.
    return path.find("rm", dot) != std::string::npos;
}

SourceItem NewSourceItem(const std::string& path, double durationSeconds, int fileNumber) {
    SourceItem item;
    item.sourcePath = path;
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    item.outputName = item.title = name.substr(0, dot);
    item.beginSeconds = 0;
    item.endSeconds = durationSeconds;
    item.checked = true;
    item.fileNumber = fileNumber;
    item.needsIntermediate = IsRealMediaPath(path) ? 1 : 0;
    return item;
}

int DrawFileNumber(std::time_t now, const std::function<bool(int)>& taken) {
    // Both draws use the same seed, so they share one random value r; r = 0 gives 10000 + 0 =
    // 10000.
    return FirstFree(Draw(10000, 20000, now) + Draw(0, 1000, now), taken);
}

int DrawIntermediateNumber(std::time_t now, const std::function<bool(int)>& taken) {
    return FirstFree(Draw(10000, 50000, now), taken);
}

std::function<bool(int)> FileNumberTaken(const ConversionSession& session) {
    return [&session](int number) {
        for (const SourceItem& item : session.items)
            if (item.fileNumber == number)
                return true;
        std::error_code error;
        // Movie names differ by profile position, so both the first position and
        // kFirstAvcPspProfile are checked; a filesystem error counts as the file not existing.
        for (int position : {0, kFirstAvcPspProfile})
            if (std::filesystem::exists(session.outputDir + PspMovieName(number, position) + ".MP4",
                                        error))
                return true;
        return false;
    };
}

std::string UniqueOutputName(const std::string& name, const std::vector<SourceItem>& items) {
    auto taken = [&items](const std::string& candidate) {
        return std::any_of(items.begin(), items.end(),
                           [&](const SourceItem& item) { return item.outputName == candidate; });
    };
    std::string candidate = name;
    for (int n = 2; taken(candidate); ++n)
        candidate = name + "_" + std::to_string(n);
    return candidate;
}

SourceItem& AppendSourceItem(ConversionSession& session, const std::string& path,
                             double durationSeconds, std::time_t now) {
    SourceItem item =
        NewSourceItem(path, durationSeconds, DrawFileNumber(now, FileNumberTaken(session)));
    item.outputName = item.title = UniqueOutputName(item.outputName, session.items);
    session.items.push_back(std::move(item));
    // The reference points into session.items and stays valid only until that vector next grows.
    return session.items.back();
}
