// One row of the listed disc: a title, or one of its chapters, with the range to convert and
// the audio track and subtitle chosen for it. The catalogue owns the rows and changes them by
// its rules; the title list shows them and the queue copies the ticked ones at Start.
#pragma once

#include <string>
#include <vector>

enum RowColumn { kRangeColumn = 0, kAudioColumn = 1, kSubtitleColumn = 2 };

struct TitleRow {
    int id = 0;            // names the row while its disc stays listed; never given to another row
    int parent = -1;       // the catalogue index of a chapter row's title row; -1 for a title row
    std::string name;      // "Title%.2d.%.2d" or "Chapter %.2d"
    int chapterIndex = -1; // 0-based; -1 for a title row
    int titleIndex = 0;    // within its title set, 0-based
    int titleSetIndex = 0; // 0-based
    double titleLength = 0;
    double start = 0; // the range to convert, seconds
    double end = 0;
    std::vector<std::string> audioNames;
    std::vector<std::string> subtitleNames; // "Exclude Subtitle" first, or empty
    int audio = 0;    // the chosen entry of audioNames (two tracks may share a name)
    int subtitle = 0; // the chosen entry of subtitleNames
    bool ticked = false;

    bool IsTitle() const { return parent < 0; }
    // The cell texts: "hh:mm:ss <-> hh:mm:ss"; the chosen track's name or "No Audio Track";
    // the chosen subtitle's name or "No Subtitle".
    std::string CellText(RowColumn column) const;
    // The names offered in the audio or subtitle cell.
    const std::vector<std::string>& Choices(RowColumn column) const;
};
