#pragma once

#include <QColor>
#include <QPixmap>
#include <functional>

// Bitmaps, colours and sizes that every skinned control draws with. Filled once by LoadSkin
// at start-up; controls copy what they need when they are constructed.
struct SkinTable {
    bool layeredWindows = false; // windows can fade (the drop-down of the combo box)

    QPixmap title;          // "title" 175
    QPixmap background;     // "background" 176
    QPixmap comboBack;      // "combo_back" 177
    QPixmap comboArrow;     // "combo_arrow" 179
    QPixmap comboWindow;    // "combo_window" 180
    QPixmap editBack;       // "edit_back" 177
    QPixmap comboFore;      // "combo_fore" 178, shown by no control
    QPixmap editFore;       // "edit_fore" 178, shown by no control
    QPixmap listboxBack;    // "listbox_back" 180
    QPixmap listboxFore;    // "listbox_fore" 176
    QPixmap headerStart;    // "columnheader_start" 160
    QPixmap headerSpan;     // "columnheader_span" 159
    QPixmap headerEnd;      // "columnheader_end" 161
    QPixmap vertUpArrow;    // "columnvert_uparrow" 167
    QPixmap vertSpan;       // "columnvert_span" 168
    QPixmap vertDownArrow;  // "columnvert_downarrow" 170
    QPixmap vertBottom;     // "columnvert_bottom" 172
    QPixmap vertThumb;      // "columnvert_thumb" 169
    QPixmap horzLeftArrow;  // "columnhorz_leftarrow" 165
    QPixmap horzSpan;       // "columnhorz_span" 164
    QPixmap horzRightArrow; // "columnhorz_rightarrow" 163
    QPixmap horzThumb;      // "columnhorz_thumb" 162

    QColor lightBorder{200, 200, 200};
    QColor darkBorder{180, 180, 180};
    QColor scrollBack{74, 82, 107};
    QColor comboText{0, 0, 0};
    QColor comboHotText{0, 0, 0};
    QColor focusMark{49, 66, 97}; // the dotted outline of the control with the focus

    int arrowSize = 16;
    int thumbLength = 75;
    int trackTile = 1;
};

// Gives the picture of a skin piece: its name ("title", "combo_back", ...) and the number of
// the built-in bitmap. The converter's skin file answers from its own images.
using SkinPieceSource = std::function<QPixmap(const char* piece, int builtinBitmap)>;

// Fills the skin table; without a source every piece is the program's built-in bitmap. The
// skinned controls describe themselves to the accessibility interface from then on.
void LoadSkin(const SkinPieceSource& source = {});
const SkinTable& Skin();
