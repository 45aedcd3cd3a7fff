/*
 * Gives the test converter's path from the STAND_IN_CONVERTER macro and reads its record file
 * back: each "--end" line closes a run, so a later "q" forms an entry of its own.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

// The stand-in converter's path, and its record file's arguments per run.
inline std::string StandIn() {
    return STAND_IN_CONVERTER;
}

inline std::vector<std::vector<std::string>> RecordedRuns(const std::string& path) {
    std::vector<std::vector<std::string>> runs(1);
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line == "--end")
            runs.emplace_back();
        else
            runs.back().push_back(line);
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}
