/*
 * Fills a cell record's colour slots and its bar position, and resolves the colours a cell is
 * drawn in. Any slot left at kDefaultColour falls back to the matching system colour. Selection,
 * hot state and list focus choose which slot is asked.
 */
#include "skin/cell_info.h"

#include <algorithm>

void CellInfo::SetColourSlots(std::initializer_list<ColorRef> colours) {
    ColorRef* const slots[] = {&textColour,         &backColour,          &hotTextColour,
                               &selectedTextColour, &selectedBackFocused, &selectedBackUnfocused,
                               &barColour,          &barTextColour};
    size_t slot = 0;
    // Colours beyond the eight slots are ignored, and a shorter list leaves the remaining slots as
    // they were.
    for (ColorRef colour : colours)
        if (slot < std::size(slots))
            *slots[slot++] = colour;
}

int CellInfo::ClampedBarPosition() const {
    // With no bar the position is 0. For example, position 120 with maximum 100 gives 100.
    return barMaximum > 0 ? std::clamp(barPosition, 0, barMaximum) : 0;
}

ColorRef CellColours::Text(bool ignoreSelection) const {
    if (!ignoreSelection && m_cell.selected)
        return Or(m_cell.selectedTextColour, m_system.windowText);
    if (m_cell.hot)
        return Or(m_cell.hotTextColour, m_system.hotLight);
    return Or(m_cell.textColour, m_system.windowText);
}

ColorRef CellColours::Background(bool ignoreSelection) const {
    if (ignoreSelection || !m_cell.selected)
        return Or(m_cell.backColour, m_system.window);
    return m_focused ? Or(m_cell.selectedBackFocused, m_system.highlight)
                     : Or(m_cell.selectedBackUnfocused, m_system.buttonFace);
}
