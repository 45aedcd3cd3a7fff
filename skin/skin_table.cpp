/*
 * Keeps the one skin table that the skinned controls read through Skin(). LoadSkin fills every
 * piece from the given source or from the built-in bitmaps, then sets up accessibility.
 */
#include "skin/skin_table.h"

#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "skin/skin_accessibility.h"

namespace {

// Built on first use: pictures cannot exist before the application does.
SkinTable& Storage() {
    static SkinTable skin;
    return skin;
}

struct Piece {
    const char* name;
    int builtin;
    QPixmap SkinTable::*slot;
};

// Each entry links a piece name and a built-in bitmap number to the table field it fills. Some
// pieces share a bitmap number.
const Piece kPieces[] = {
    {"title", 175, &SkinTable::title},
    {"background", 176, &SkinTable::background},
    {"combo_back", 177, &SkinTable::comboBack},
    {"combo_arrow", 179, &SkinTable::comboArrow},
    {"combo_window", 180, &SkinTable::comboWindow},
    {"edit_back", 177, &SkinTable::editBack},
    {"combo_fore", 178, &SkinTable::comboFore},
    {"edit_fore", 178, &SkinTable::editFore},
    {"listbox_back", 180, &SkinTable::listboxBack},
    {"listbox_fore", 176, &SkinTable::listboxFore},
    {"columnheader_start", 160, &SkinTable::headerStart},
    {"columnheader_span", 159, &SkinTable::headerSpan},
    {"columnheader_end", 161, &SkinTable::headerEnd},
    {"columnvert_uparrow", 167, &SkinTable::vertUpArrow},
    {"columnvert_span", 168, &SkinTable::vertSpan},
    {"columnvert_downarrow", 170, &SkinTable::vertDownArrow},
    {"columnvert_bottom", 172, &SkinTable::vertBottom},
    {"columnvert_thumb", 169, &SkinTable::vertThumb},
    {"columnhorz_leftarrow", 165, &SkinTable::horzLeftArrow},
    {"columnhorz_span", 164, &SkinTable::horzSpan},
    {"columnhorz_rightarrow", 163, &SkinTable::horzRightArrow},
    {"columnhorz_thumb", 162, &SkinTable::horzThumb},
};

} // namespace

void LoadSkin(const SkinPieceSource& source) {
    // The table is built whole and then moved in, so Skin() never gives a half-filled table.
    SkinTable skin;
    skin.layeredWindows = LayeredWindowsSupported();
    for (const Piece& piece : kPieces)
        skin.*piece.slot = source ? source(piece.name, piece.builtin) : LoadBitmap(piece.builtin);
    Storage() = std::move(skin);
    InstallSkinAccessibility();
}

const SkinTable& Skin() {
    return Storage();
}
