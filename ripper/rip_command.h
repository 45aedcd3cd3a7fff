// "dravik --rip": the ripper's core without a window. Lists the disc, ticks the rows asked
// for, converts them with progress on the terminal and keeps the video file number in
// "Option.ini".
#pragma once

#include <iosfwd>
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
};

// Reads the arguments after "--rip"; nothing, with `error` set, when they are not valid.
std::optional<RipRequest> ParseRipArguments(const std::vector<std::string>& arguments,
                                            std::string* error);

// The usage text.
const char* RipUsage();

// Runs the request; returns the exit status (0 when every row was written).
int RunRip(const RipRequest& request, std::ostream& out, std::ostream& err);
