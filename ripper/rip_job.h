// One ticked row as Start found it: what to convert and the names to write it under. The queue
// works from these copies, so the list may change while it runs without touching a run.
#pragma once

#include <string>

struct RipJob {
    std::string label;    // the progress window's: "entire Title01.01", "Chapter 2 in Title01.01"
    std::string rowName;  // "Title01.01", "Chapter 2 in Title01.01"
    std::string discPath; // the listed disc, as the disc library opened it
    int titleIndex = 0;
    int titleSetIndex = 0;
    int audio = 0;
    int subtitle = 0;
    double start = 0; // the range, seconds
    double end = 0;
    bool toTitleEnd = false; // the range ends at its title's end: convert all the disc holds
    bool opensTitle = false; // a whole title or its first chapter
    bool wholeTitle = false; // a title row whose range is the whole title
    int fileNumber = 0;      // the number in its names; a later one if that is taken meanwhile
    std::string moviePath;   // "M4V%05d.MP4" in the output folder
    std::string thumbnailPath;
};
