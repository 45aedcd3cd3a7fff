// The arguments of "dravik --rip": which disc, which rows, and the picks a row of the window
// offers (audio track, subtitle, range).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RipRequest {
    enum class Scope { Longest, Title, Chapter, All };
    std::string disc;
    std::string out;
    Scope scope = Scope::Longest;
    int title = 0;   // 1-based, in list order across title sets
    int chapter = 0; // 1-based chapter number of that title
    std::optional<int> preset;
    std::optional<int> audio;    // 1-based audio track of the title
    std::optional<int> subtitle; // 0 none, else the 1-based subtitle burned in
    // Seconds into the title; only for one title or chapter.
    std::optional<double> rangeStart;
    std::optional<double> rangeEnd;
    bool list = false; // print the disc's rows instead of ripping
};

// Reads the arguments after "--rip"; nothing, with `error` set, when they are not valid.
std::optional<RipRequest> ParseRipArguments(const std::vector<std::string>& arguments,
                                            std::string* error);

// Reads a time as seconds ("75", "1.5") or as h:mm:ss / mm:ss (fractions of a second
// allowed); nothing when it is neither or negative.
std::optional<double> ParseTimeText(const std::string& text);

// The usage text.
const char* RipUsage();
