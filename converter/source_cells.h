#pragma once

#include "platform/translate.h"
#include "profiles/source_item.h"
#include "runner/conversion_host.h"

#include <string>

// A column of the source list: heading, width in pixels, centred or left-aligned.
struct SourceColumn {
    const char* heading;
    int width;
    bool centred;
};

inline constexpr SourceColumn kSourceColumns[] = {
    {"", 20, true},
    {TRANSLATE_NOOP("CSourcePanel", "Source"), 178, false},
    {TRANSLATE_NOOP("CSourcePanel", "Begin Time"), 80, true},
    {TRANSLATE_NOOP("CSourcePanel", "End Time"), 80, true},
    {TRANSLATE_NOOP("CSourcePanel", "Output"), 178, false},
    {TRANSLATE_NOOP("CSourcePanel", "Progress"), 250, false},
};
inline constexpr int kTickColumn = 0;
inline constexpr int kBeginColumn = 2;
inline constexpr int kEndColumn = 3;
inline constexpr int kOutputColumn = 4;
inline constexpr int kProgressColumn = 5;

// What one cell of the source list shows for an item.
struct SourceCell {
    std::string text;
    bool checkBox = false; // the tick column
    bool checked = false;
    int barPosition = -1; // 0 .. 100: a progress bar in the cell
};

// The cell of `column` for `item`, the Output column named for the device, 3GP type and PSP
// profile position of `choices`.
SourceCell SourceCellOf(const SourceItem& item, int column, const ConversionChoices& choices);

// Why the item failed, in full; "" unless it failed.
std::string FailureReasonOf(const SourceItem& item);
