#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A colour as 0x00BBGGRR, the way the owners of the lists write them.
using ColorRef = std::uint32_t;
constexpr ColorRef RGB(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}
constexpr int GetRValue(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// What one row of the tree grid shows, owned by its node. The owner keeps its own record of
// the row and names it by `key`; the list tells the owner of every tick and pick by that key.
struct CGridRowInfo {
    std::string text;                                // column 0
    std::vector<std::string> subTexts;               // element k is column k + 1
    std::map<int, int> choiceColumns;                // key k = 1: column k + 1 offers choices
    std::map<int, std::vector<std::string>> choices; // key k: the choices of column k + 1
    std::map<int, ColorRef> cellColours;             // key k: background of column k + 1
    bool checked = false;
    int image = -1;                    // icon index; -1: by tree state
    std::optional<ColorRef> rowColour; // background of column 0's text area
    int key = -1;                      // the owner's name for the row

    // The text of column `column` (0 the row's text); empty when it has none.
    const std::string& CellText(int column) const;
    void SetCellText(int column, const std::string& text);
    bool IsChoiceColumn(int column) const;
    const std::vector<std::string>& ChoicesOf(int column) const;
};
