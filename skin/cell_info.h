#pragma once

#include "platform/ui/message.h"
#include "skin/grid_row_info.h"

#include <initializer_list>
#include <string>

class CImageList;

// Messages of the owner-data list to its parent (first parameter: the list).
constexpr UINT WM_LIST_GETCELL = 0xBBB;      // lParam: CellInfo* to fill in
constexpr UINT WM_LIST_CELLCLICK = 0xBBD;    // lParam: const CellHit*
constexpr UINT WM_LIST_HEADERRCLICK = 0xBBE; // lParam: const HeaderRightClick*

// Text drawing flags of a cell.
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_ALIGNMASK = DT_CENTER | DT_RIGHT;

// The check box frame's state: checked adds this flag.
constexpr int DFCS_CHECKED = 0x0400;

// A colour the record leaves to the list, which takes a system colour for it.
constexpr ColorRef kDefaultColour = 0xFF000000;

// One cell as the parent describes it, cleared and asked for again for every cell drawn.
struct CellInfo {
    std::string text; // drawn as it is: an "&" shows once
    int plain = 0;    // not 0: never drawn in the selected colours
    bool bold = false;
    bool italic = false;
    unsigned textFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    int image = -1;
    const CImageList* imageList = nullptr;
    bool noRowSelection = false;
    bool centreImage = false;
    int imageBlend = 4;
    int checkState = 0;
    bool hasCheckBox = false;
    bool centreCheckBox = false;
    bool checkBoxBackground = true;
    int barMaximum = -1; // above 0: a progress bar in the cell
    int barPosition = 0;
    int barInset = 10;
    // The colour slots, in slot order.
    ColorRef textColour = kDefaultColour;
    ColorRef backColour = kDefaultColour;
    ColorRef hotTextColour = kDefaultColour;
    ColorRef selectedTextColour = kDefaultColour;
    ColorRef selectedBackFocused = kDefaultColour;
    ColorRef selectedBackUnfocused = kDefaultColour;
    ColorRef barColour = kDefaultColour;
    ColorRef barTextColour = kDefaultColour;
    // Set by the list before it asks.
    int row = -1;
    int column = -1;
    bool selected = false;
    bool hot = false;

    // Fills the colour slots in slot order from the first (text, background, hot text,
    // selected text, selected background focused and unfocused, bar, bar text).
    void SetColourSlots(std::initializer_list<ColorRef> colours);
    bool IsChecked() const { return (checkState & DFCS_CHECKED) != 0; }
    bool HasBar() const { return barMaximum > 0; }
    // The bar's position within 0 .. maximum.
    int ClampedBarPosition() const;
};

// Where a left click landed (WM_LIST_CELLCLICK).
struct CellHit {
    int row = -1;
    int column = -1;
    bool onImage = false;
    bool onCheckBox = false;
};

// A right click on the header (WM_LIST_HEADERRCLICK): the column under the pointer, -1 none,
// and the pointer in screen coordinates.
struct HeaderRightClick {
    int column = -1;
    int screenX = 0;
    int screenY = 0;
};

// The system colours a cell falls back to.
struct CellSystemColours {
    ColorRef window = RGB(255, 255, 255);
    ColorRef windowText = RGB(0, 0, 0);
    ColorRef highlight = RGB(49, 106, 197);
    ColorRef highlightText = RGB(255, 255, 255);
    ColorRef hotLight = RGB(0, 102, 204);
    ColorRef buttonFace = RGB(212, 208, 200);
};

// The colours a cell is drawn in, the record's own or the system's where it left the default.
class CellColours {
public:
    static constexpr ColorRef kSelectedFill = RGB(240, 240, 240); // behind selected text
    static constexpr ColorRef kTrack = RGB(74, 97, 133);          // the bar's empty part

    CellColours(const CellInfo& cell, bool listFocused, const CellSystemColours& system)
        : m_cell(cell), m_focused(listFocused), m_system(system) {}

    // Selected text is drawn on the light selection grey, so its default is the window-text
    // colour, never the (white) highlight text.
    ColorRef Text(bool ignoreSelection) const;
    ColorRef Background(bool ignoreSelection) const;
    ColorRef Bar() const { return Or(m_cell.barColour, m_system.highlight); }
    ColorRef BarText() const { return Or(m_cell.barTextColour, m_system.highlightText); }

private:
    static ColorRef Or(ColorRef colour, ColorRef fallback) {
        return colour == kDefaultColour ? fallback : colour;
    }
    const CellInfo& m_cell;
    bool m_focused;
    CellSystemColours m_system;
};
