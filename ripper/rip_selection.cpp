/*
 * Applies a RipRequest to an opened CTitleCatalogue through the same calls the window's clicks
 * make, and prints the catalogue for --list. The rows form one flat list in which each title row
 * is followed by its chapter rows, and each chapter's `parent` holds its title row's index.
 * SelectRows ticks first; then pickInRow visits only the ticked rows to set their audio, subtitle
 * and range.
 */
#include "ripper/rip_selection.h"

#include "platform/time_text.h"
#include "ripper/title_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <vector>

namespace {

// Three decimals, so 90.5 prints "90.500", the plain seconds form --range takes, shown beside
// TimeText's form.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Entry i is the row of title i+1 in --title's numbering: title rows at 0, 5 and 9 make --title 2
// mean row 5.
std::vector<int> titleRows(const CTitleCatalogue& catalogue) {
    std::vector<int> rows;
    for (int i = 0; i < catalogue.RowCount(); ++i) {
        if (catalogue.Rows()[static_cast<size_t>(i)].IsTitle())
            rows.push_back(i);
    }
    return rows;
}

// The row of chapter `chapter` (1-based) of the title at `titleRow`; -1 when it is not listed.
int chapterRow(const CTitleCatalogue& catalogue, int titleRow, int chapter) {
    // Chapters are matched on chapterIndex rather than on position, so a chapter left out of the
    // list does not shift the numbers. The scan stops at the first row that has another parent.
    for (int i = titleRow + 1; i < catalogue.RowCount(); ++i) {
        const TitleRow& row = catalogue.Rows()[static_cast<size_t>(i)];
        if (row.parent != titleRow)
            break;
        if (row.chapterIndex == chapter - 1)
            return i;
    }
    return -1;
}

// Ticks the rows of the request's scope; false, with a message, when they are not listed.
bool tickRows(CTitleCatalogue& catalogue, const RipRequest& request, std::ostream& err) {
    // The longest-title scope keeps the ticks as the catalogue already holds them.
    if (request.scope == RipRequest::Scope::Longest)
        return true;
    std::vector<int> titles = titleRows(catalogue);
    // Every row is set first: unticked, or, for --all, ticked only if it is a title. A single
    // title or chapter is then ticked alone below.
    for (int i = 0; i < catalogue.RowCount(); ++i)
        catalogue.OnRowTicked(i, request.scope == RipRequest::Scope::All &&
                                     catalogue.Rows()[static_cast<size_t>(i)].IsTitle());
    if (request.scope == RipRequest::Scope::All)
        return true;
    if (request.title < 1 || request.title > static_cast<int>(titles.size())) {
        err << "dravik: the disc lists " << titles.size() << " titles; there is no title "
            << request.title << "\n";
        return false;
    }
    int titleRow = titles[static_cast<size_t>(request.title - 1)];
    if (request.scope == RipRequest::Scope::Title) {
        catalogue.OnRowTicked(titleRow, true);
        return true;
    }
    int row = chapterRow(catalogue, titleRow, request.chapter);
    if (row < 0) {
        err << "dravik: title " << request.title << " lists no chapter " << request.chapter
            << " (chapters shorter than a second are left out)\n";
        return false;
    }
    catalogue.OnRowTicked(row, true);
    return true;
}

// The row's place for messages: its name, and the title's for a chapter row.
std::string rowName(const CTitleCatalogue& catalogue, const TitleRow& row) {
    if (row.IsTitle())
        return row.name;
    return catalogue.Rows()[static_cast<size_t>(row.parent)].name + " " + row.name;
}

// Gives the ticked row `index` the request's picks through the window's own rules.
bool pickInRow(CTitleCatalogue& catalogue, int index, const RipRequest& request,
               std::ostream& err) {
    const TitleRow& row = catalogue.Rows()[static_cast<size_t>(index)];
    const std::string name = rowName(catalogue, row);
    const int audioCount = static_cast<int>(row.audioNames.size());
    // The subtitle list holds "Exclude Subtitle" first when there are subtitles at all.
    const int subtitleCount = std::max(static_cast<int>(row.subtitleNames.size()) - 1, 0);
    // Both checks run before any catalogue call, so a refused pick leaves this row unchanged. Rows
    // picked earlier keep their picks, and with --all one title short of the asked track fails the
    // whole request.
    if (request.audio && *request.audio > audioCount) {
        err << "dravik: " << name << " has " << audioCount << " audio tracks; there is no track "
            << *request.audio << "\n";
        return false;
    }
    if (request.subtitle && *request.subtitle > subtitleCount) {
        err << "dravik: " << name << " has " << subtitleCount << " subtitles; there is no subtitle "
            << *request.subtitle << "\n";
        return false;
    }
    if (request.rangeStart) {
        const TitleRow& title =
            row.IsTitle() ? row : catalogue.Rows()[static_cast<size_t>(row.parent)];
        // The limit is the title's length even for a chapter row, so a chapter's range is counted
        // in seconds into its title.
        double length = row.titleLength;
        if (*request.rangeEnd > length) {
            err << "dravik: the range ends after " << title.name << " (" << TimeText(length) << ", "
                << secondsText(length) << " s)\n";
            return false;
        }
        // OnRangeChanged names no row, so this row is selected before it.
        catalogue.OnRowSelected(index);
        catalogue.OnRangeChanged(*request.rangeStart, *request.rangeEnd);
    }
    // Audio entries begin at the first track, so track N is entry N-1. Subtitle entries begin with
    // the exclude entry, so subtitle N is entry N and 0 excludes. With no subtitles the pick is
    // skipped.
    if (request.audio)
        catalogue.OnChoicePicked(index, kAudioColumn, *request.audio - 1);
    if (request.subtitle && subtitleCount > 0)
        catalogue.OnChoicePicked(index, kSubtitleColumn, *request.subtitle);
    return true;
}

void listNames(const char* kind, const std::vector<std::string>& names, size_t first,
               std::ostream& out) {
    // `first` skips leading entries and the count restarts at 1 after them: with `first` 1, entry
    // 1 prints as "subtitle 1", the number --subtitle takes.
    for (size_t i = first; i < names.size(); ++i)
        out << "  " << kind << " " << i + 1 - first << ": " << names[i] << "\n";
}

} // namespace

bool SelectRows(CTitleCatalogue& catalogue, const RipRequest& request, std::ostream& err) {
    // On false, rows already ticked or picked stay as they are, and RunRip returns before
    // converting.
    if (!tickRows(catalogue, request, err))
        return false;
    for (int i = 0; i < catalogue.RowCount(); ++i) {
        if (catalogue.Rows()[static_cast<size_t>(i)].ticked &&
            !pickInRow(catalogue, i, request, err))
            return false;
    }
    return true;
}

void ListDiscRows(const CTitleCatalogue& catalogue, std::ostream& out) {
    // Counts title rows, so each printed number is the one --title takes. Chapter lines use the
    // latest title's number with chapterIndex + 1, the T.C form of --chapter.
    int title = 0;
    for (const TitleRow& row : catalogue.Rows()) {
        if (!row.IsTitle()) {
            out << "  chapter " << title << "." << row.chapterIndex + 1 << ": "
                << TimeText(row.start) << " - " << TimeText(row.end) << " ("
                << secondsText(row.start) << " - " << secondsText(row.end) << " s)\n";
            continue;
        }
        // A title row's end is its length. RunRip lists before SelectRows, so a ticked title here
        // is one the catalogue itself ticked.
        out << "title " << ++title << ": " << row.name << ", " << TimeText(row.end) << " ("
            << secondsText(row.end) << " s)" << (row.ticked ? ", the longest" : "") << "\n";
        listNames("audio", row.audioNames, 0, out);
        listNames("subtitle", row.subtitleNames, 1, out);
    }
}
