// The authored test disc and damaged copies of it.
#pragma once

#include <filesystem>
#include <string>

inline std::string PatternDisc() {
    return DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc/";
}

// Title 1 of set 1: the chapters start at these times (cell boundaries at 29.97 frames/s).
inline constexpr double kChapter2Start = 301 * 1001.0 / 30000.0;

// A copy of the test disc in `folder` whose file `name` is cut to `bytes`.
inline std::string DamagedCopy(const std::string& folder, const char* name, uintmax_t bytes) {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(PatternDisc() + "VIDEO_TS", folder + "/VIDEO_TS");
    fs::resize_file(folder + "/VIDEO_TS/" + name, bytes);
    return folder + "/";
}
