/*
 * Turns the words after "--rip" into a RipRequest and checks that they name one job.
 * ParseRipArguments takes the first bare word as the disc and hands each other option, with the
 * word after it, to readOption, which parses it through the small helpers here. checkRequest then
 * turns away combinations that cannot run. Times go through ParseTimeText, built on libavutil's
 * duration parser.
 */
#include "ripper/rip_options.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/parseutils.h>
}

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The index of each name is the preset number, 0 to 5, that parsePreset returns and ChoosePreset
// uses to pick bitrates and picture size.
const char* const kPresetNames[6] = {"low",    "acceptable", "normal",
                                     "medium", "excellent",  "superb"};

// Only a whole decimal number from 0 to 100000 with nothing after it passes: "12x" stops strtol at
// 'x', and "-3" fails the sign test. The empty test is needed because strtol reads "" as 0 with
// `end` at the terminator.
bool parseNumber(const std::string& text, int* number) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 100000)
        return false;
    *number = static_cast<int>(value);
    return true;
}

// Matches names case-insensitively, and the digits "0" to "5": "Superb" gives 5 and "3" gives 3,
// but "03" matches nothing because std::to_string(3) is "3".
std::optional<int> parsePreset(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int p = 0; p < 6; ++p) {
        if (text == kPresetNames[p] || text == std::to_string(p))
            return p;
    }
    return std::nullopt;
}

// "START-END", each a time; END after START.
bool parseRange(const std::string& text, RipRequest& request) {
    // Splits at the first dash: "1:00-2:30" gives 60 and 150, while "90-1:30" fails because END
    // must be strictly later. The request changes only when both times read.
    size_t dash = text.find('-');
    if (dash == std::string::npos)
        return false;
    std::optional<double> start = ParseTimeText(text.substr(0, dash));
    std::optional<double> end = ParseTimeText(text.substr(dash + 1));
    if (!start || !end || *end <= *start)
        return false;
    request.rangeStart = start;
    request.rangeEnd = end;
    return true;
}

// Reads the value of one option into the request; false, with `error` set, when it is bad or
// the option is unknown.
bool readOption(const std::string& option, const std::string& value, RipRequest& request,
                std::string* error) {
    // Scratch for --audio and --subtitle, so a refused value never reaches the request.
    int number = 0;
    if (option == "--out") {
        request.out = value;
    } else if (option == "--title") {
        // A later --title, --chapter or --all replaces the scope set by an earlier one.
        request.scope = RipRequest::Scope::Title;
        if (!parseNumber(value, &request.title)) {
            *error = "--title takes a number: " + value;
            return false;
        }
    } else if (option == "--chapter") {
        request.scope = RipRequest::Scope::Chapter;
        // "2.3" gives title 2, chapter 3. Only the first dot splits, so "2.3.1" fails on its
        // chapter part.
        size_t dot = value.find('.');
        if (dot == std::string::npos || !parseNumber(value.substr(0, dot), &request.title) ||
            !parseNumber(value.substr(dot + 1), &request.chapter)) {
            *error = "--chapter takes TITLE.CHAPTER: " + value;
            return false;
        }
    } else if (option == "--preset") {
        request.preset = parsePreset(value);
        if (!request.preset) {
            *error = "unknown preset: " + value;
            return false;
        }
    } else if (option == "--audio") {
        if (!parseNumber(value, &number) || number < 1) {
            *error = "--audio takes a track number from 1: " + value;
            return false;
        }
        request.audio = number;
    } else if (option == "--subtitle") {
        // Unlike --audio, 0 passes here: it asks for no subtitle.
        if (!parseNumber(value, &number)) {
            *error = "--subtitle takes a number (0 for none): " + value;
            return false;
        }
        request.subtitle = number;
    } else if (option == "--range") {
        if (!parseRange(value, request)) {
            *error = "--range takes START-END, in seconds or h:mm:ss, END after START: " + value;
            return false;
        }
    } else {
        *error = "unexpected argument: " + option;
        // Also reached by a second bare word, which ParseRipArguments passes here as the option
        // with an empty value.
        return false;
    }
    return true;
}

// The combinations that name no single thing to do.
bool checkRequest(const RipRequest& request, std::string* error) {
    // A disc alone is enough for --list, which skips the remaining checks. A range with the
    // default longest-title scope passes.
    if (request.disc.empty()) {
        *error = "a disc is needed";
        return false;
    }
    if (request.list)
        return true;
    if (request.out.empty()) {
        *error = "a disc and --out FOLDER are needed";
        return false;
    }
    if (request.rangeStart && request.scope == RipRequest::Scope::All) {
        *error = "--range applies to one title or chapter, not to --all";
        return false;
    }
    return true;
}

} // namespace

// The library's duration reader: seconds ("75", "2.5") or [h:]mm:ss[.fraction], minutes and
// seconds below 60; a negative time is not a place in a title.
std::optional<double> ParseTimeText(const std::string& text) {
    // With its duration flag set, av_parse_time gives microseconds: "1:30" gives 90000000, which
    // AV_TIME_BASE divides into 90.0.
    int64_t microseconds = 0;
    if (text.empty() || av_parse_time(&microseconds, text.c_str(), 1) < 0 || microseconds < 0)
        return std::nullopt;
    return static_cast<double>(microseconds) / AV_TIME_BASE;
}

const char* RipUsage() {
    return "usage: dravik --rip DISC --out FOLDER [--title N | --chapter T.C | --all]\n"
           "                    [--audio N] [--subtitle N] [--range START-END] [--preset P]\n"
           "       dravik --rip DISC --list\n"
           "  DISC        a DVD-Video disc: a folder holding VIDEO_TS, the VIDEO_TS folder,\n"
           "              a drive's mount point, an ISO image file or a drive (/dev/sr0)\n"
           "  --title N   the N-th title of the list (default: the longest title)\n"
           "  --chapter T.C  chapter C of the T-th title\n"
           "  --all       every title\n"
           "  --audio N   the N-th audio track of the title (from 1; default 1)\n"
           "  --subtitle N  burn in the N-th subtitle (0, the default: none)\n"
           "  --range START-END  the part of the title to rip, in seconds or h:mm:ss\n"
           "  --preset P  low, acceptable, normal, medium, excellent, superb (or 0 to 5)\n"
           "  --list      print the disc's titles, chapters, lengths, audio tracks and\n"
           "              subtitles, one per line, and rip nothing\n";
}

std::optional<RipRequest> ParseRipArguments(const std::vector<std::string>& arguments,
                                            std::string* error) {
    RipRequest request;
    // "--all" and "--list" take no value and are tested first. Every other option takes the next
    // word through ++i, whatever that word looks like, so "--out --list" sets the output folder to
    // "--list".
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        bool isOption = option.rfind("--", 0) == 0;
        if (option == "--all") {
            request.scope = RipRequest::Scope::All;
        } else if (option == "--list") {
            request.list = true;
        } else if (!isOption && request.disc.empty()) {
            request.disc = option;
        } else if (isOption && i + 1 >= arguments.size()) {
            *error = "missing value for " + option;
            return std::nullopt;
        } else if (!readOption(option, isOption ? arguments[++i] : "", request, error)) {
            return std::nullopt;
        }
    }
    if (!checkRequest(request, error))
        return std::nullopt;
    return request;
}
