#pragma once

#include <QFont>

// The skin's text font. Heights are character-cell heights in pixels, as the skinned controls
// were laid out for. DejaVu Sans in its condensed width stands in for the original face, whose
// narrow letters the control sizes were made for.
QFont SkinFont(int cellHeight, bool bold);
