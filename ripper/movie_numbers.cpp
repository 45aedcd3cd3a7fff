/*
 * Finds the movie numbers already used in a folder and builds the file names for new ones.
 * TakenMovieNumbers parses each directory entry with movieNumberOf. FreeMovieNumber steps past the
 * taken numbers, and MovieFileName formats the number chosen.
 */
#include "ripper/movie_numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr size_t kDigits = 5;

// `upper` must be upper case. Running past the end of `text` counts as a mismatch.
bool equalsIgnoringCase(const std::string& text, size_t position, const char* upper) {
    for (size_t i = 0; upper[i] != '\0'; ++i) {
        if (position + i >= text.size() ||
            std::toupper(static_cast<unsigned char>(text[position + i])) != upper[i])
            return false;
    }
    return true;
}

// The number of "M4V12345.MP4" or "m4v12345.thm"; -1 for any other name.
int movieNumberOf(const std::string& name) {
    // 3 + 5 + 4 = 12 characters; for example, "m4v00042.thm" gives 42.
    constexpr size_t kLength = 3 + kDigits + 4;
    if (name.size() != kLength || !equalsIgnoringCase(name, 0, "M4V"))
        return -1;
    if (!equalsIgnoringCase(name, 3 + kDigits, ".MP4") &&
        !equalsIgnoringCase(name, 3 + kDigits, ".THM"))
        return -1;
    int number = 0;
    for (size_t i = 3; i < 3 + kDigits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

} // namespace

std::set<int> TakenMovieNumbers(const std::string& folder) {
    std::set<int> taken;
    std::error_code error;
    // An unreadable folder or an iteration error ends the loop and keeps what was collected so
    // far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        int number = movieNumberOf(it->path().filename().string());
        if (number >= 0)
            taken.insert(number);
    }
    return taken;
}

// There is no upper bound here, so the caller must stop at five digits. With {5, 6} taken, from 5
// gives 7.
int FreeMovieNumber(const std::set<int>& taken, int from) {
    while (taken.count(from) != 0)
        ++from;
    return from;
}

std::string MovieFileName(const std::string& folder, int number, const char* extension) {
    char name[32];
    // 42 becomes "M4V00042.MP4".
    std::snprintf(name, sizeof name, "M4V%05d.%s", number, extension);
    return folder + name;
}
