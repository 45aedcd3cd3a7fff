#pragma once

#include "profiles/source_item.h"
#include "runner/output_names.h"

#include <string>

// What the Progress column shows for an item: a text and, while it converts, a bar.
struct ProgressCell {
    std::string text;
    int barPosition = -1; // 0 .. 100, or -1 for no bar
};

ProgressCell ProgressText(const SourceItem& item);
