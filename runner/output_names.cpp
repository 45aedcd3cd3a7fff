/*
 * Picks output names that clash with no existing or claimed file and fit the folder's name-length
 * limit. The caller's NamedFiles callback lists the files a candidate would produce.
 * ChooseFreeOutputName changes item.outputName or item.fileNumber and calls it again after each
 * change. OutputText gives each device's final file name.
 */
#include "runner/output_names.h"

#include "profiles/command_template.h"
#include "profiles/device_table.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxAttempts = 1000;
constexpr int kLastMovieNumber = 99999;

// Cuts UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // Steps back while text[end] is a UTF-8 continuation byte, so the cut lands before a
    // character's lead byte. Cutting "aé" (bytes 61 C3 A9) to 2 bytes sees A9, backs up to 1, and
    // keeps "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

bool AnyExists(const std::vector<std::string>& paths, const TakenName& taken) {
    std::error_code error;
    for (const std::string& path : paths)
        if (fs::symlink_status(path, error).type() != fs::file_type::not_found ||
            (taken && taken(path)))
            return true;
    return false;
}

// How many bytes the longest named file is over the limit; 0 when all fit.
std::size_t Excess(const std::vector<std::string>& paths, std::size_t limit) {
    std::size_t excess = 0;
    for (const std::string& path : paths) {
        // Only the file-name component is measured, in bytes.
        std::size_t length = fs::path(path).filename().string().size();
        if (length > limit)
            excess = std::max(excess, length - limit);
    }
    return excess;
}

bool ChooseFreeNumber(SourceItem& item, const NamedFiles& named, const TakenName& taken) {
    // Counts up from the item's current number: at most 1000 tries, never past 99999. On success,
    // item.fileNumber holds the free number.
    for (int attempt = 0; attempt < kMaxAttempts && item.fileNumber <= kLastMovieNumber;
         ++attempt, ++item.fileNumber)
        if (!AnyExists(named(item), taken))
            return true;
    return false;
}

} // namespace

std::vector<std::string> FilesInOutputFolder(const CommandArgs& command,
                                             const std::string& outputDir, const SourceItem& item) {
    std::vector<std::string> files;
    // The first argument, the program, is skipped.
    for (std::size_t i = 1; i < command.size(); ++i) {
        const std::string& arg = command[i];
        // Requiring an argument longer than outputDir keeps the folder itself from being listed as
        // a file in it.
        bool inFolder = arg.size() > outputDir.size() && arg.starts_with(outputDir);
        if (inFolder && arg != item.sourcePath && arg != item.intermediatePath)
            files.push_back(arg);
    }
    return files;
}

std::size_t MaxFileNameLength(const std::string& folder) {
    long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf returns -1 when the limit is unknown or on error; 255 is used then.
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

bool ChooseFreeOutputName(SourceItem& item, bool numbered, const std::string& outputDir,
                          const NamedFiles& named, const TakenName& taken) {
    if (numbered)
        return ChooseFreeNumber(item, named, taken);
    // The title is preferred as the base; an empty title falls back to the current output name.
    const std::string base = item.title.empty() ? item.outputName : item.title;
    const std::size_t limit = MaxFileNameLength(outputDir);
    std::size_t baseLength = base.size();
    // `attempt` advances only when the names fit but clash. A too-long name shortens the base and
    // retries with the same suffix. For example, with limit 255 and a longest file of 260 bytes,
    // the base loses 5 bytes and is measured again.
    for (int attempt = 1; attempt <= kMaxAttempts;) {
        std::string suffix = attempt > 1 ? "_" + std::to_string(attempt) : "";
        item.outputName = CutUtf8(base, baseLength) + suffix;
        std::vector<std::string> files = named(item);
        std::size_t excess = Excess(files, limit);
        if (excess > 0) {
            if (item.outputName.size() <= suffix.size())
                return false; // the rest of the name alone is too long
            // CutUtf8 may cut further, to a character boundary, so baseLength takes the cut's real
            // length.
            baseLength = CutUtf8(base, baseLength > excess ? baseLength - excess : 0).size();
            continue;
        }
        if (!AnyExists(files, taken))
            return true;
        ++attempt;
    }
    return false;
}

std::string OutputText(const SourceItem& item, int device, int type3gp, int listPosition) {
    // PSP names come from the movie number and the list position; every other known device appends
    // its extension to outputName.
    const std::string& name = item.outputName;
    switch (device) {
    case kDeviceIpod:
        return name + ".mp4";
    case kDevicePsp:
        return PspMovieName(item.fileNumber, listPosition) + ".MP4";
    case kDevice3gp:
        return name + (type3gp == kType3gp2Aac ? ".3g2" : ".3gp");
    case kDeviceXbox:
        return name + ".mpg";
    case kDevicePocketPc:
        return name + ".avi";
    case kDevicePmp:
        return name + ".pmp";
    default:
        return {};
    }
}
