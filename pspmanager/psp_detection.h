// Finding a PSP among the removable volumes: a volume holding the PSP's movie folder.
#pragma once

#include "platform/volumes.h"

#include <string>
#include <vector>

// The PSP's movie folder under the root of its Memory Stick.
inline constexpr const char* kPspMovieFolder = "MP_ROOT/100MNV01/";

struct PspScan {
    // One entry per volume: a PSP's movie folder, or else the volume's root with its label.
    std::vector<std::string> entries;
    std::vector<std::string> pspFolders; // per entry: its PSP's movie folder, or empty
    int selected = -1;                   // the last PSP found; -1 when there is none
    std::string pspFolder; // that PSP's movie folder, ending in "/"; empty without a PSP
};

// Every volume whose root holds the movie folder is a PSP, with or without a label.
PspScan ScanForPsp(const std::vector<VolumeInfo>& volumes);
