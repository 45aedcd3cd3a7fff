#pragma once

#include "profiles/source_item.h"

#include <string>

// What the Progress column shows for an item: a text and, while it converts, a bar.
struct ProgressCell {
    std::string text;
    int barPosition = -1; // 0 .. 100, or -1 for no bar
};

ProgressCell ProgressText(const SourceItem& item);

// The Output column: the name of the file the device's pipeline makes.
std::string OutputText(const SourceItem& item, int device, int type3gp, int listPosition);
