#pragma once

#include <string>
#include <vector>

// What a Stop does for the item being converted, by device, 3GP type and the item's status.
struct StopCleanup {
    bool stopConverter = false; // send "q" to the running converter
    // Files of the output folder to delete, as suffixes of the item's OutputName.
    std::vector<std::string> suffixes;
};

StopCleanup StopCleanupFor(int device, int type3gp, int status);
