/*
 * Turns a character-cell height into a pixel size by dividing by the face's cell-per-em ratio: 12
 * gives lround(10.31) = 10 px.
 */
#include "skin/skin_font.h"

#include <cmath>

QFont SkinFont(int cellHeight, bool bold) {
    // DejaVu Sans' ascent plus descent is 1.164 em.
    constexpr double kCellPerEm = 1.164;
    QFont font("DejaVu Sans");
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / kCellPerEm))));
    font.setBold(bold);
    font.setStretch(QFont::SemiCondensed);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
