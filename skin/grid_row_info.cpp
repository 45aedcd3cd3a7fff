/*
 * Maps column numbers onto the row's storage: column 0 is the text, and column k + 1 is
 * subTexts[k] and key k in the maps.
 */
#include "skin/grid_row_info.h"

namespace {
const std::string kNoText;
const std::vector<std::string> kNoChoices;
} // namespace

const std::string& CGridRowInfo::CellText(int column) const {
    if (column == 0)
        return text;
    const auto k = static_cast<size_t>(column - 1);
    // Negative columns and columns past the end get a shared empty string, so the returned
    // reference always stays valid.
    return column > 0 && k < subTexts.size() ? subTexts[k] : kNoText;
}

void CGridRowInfo::SetCellText(int column, const std::string& value) {
    if (column == 0) {
        text = value;
        return;
    }
    if (column < 0)
        return;
    const auto k = static_cast<size_t>(column - 1);
    if (subTexts.size() <= k)
        subTexts.resize(k + 1);
    subTexts[k] = value;
}

bool CGridRowInfo::IsChoiceColumn(int column) const {
    const auto found = choiceColumns.find(column - 1);
    // Only a stored value of exactly 1 marks a choice column. Column 0 never counts, even if key
    // -1 is present.
    return column >= 1 && found != choiceColumns.end() && found->second == 1;
}

const std::vector<std::string>& CGridRowInfo::ChoicesOf(int column) const {
    const auto found = choices.find(column - 1);
    return found == choices.end() ? kNoChoices : found->second;
}
