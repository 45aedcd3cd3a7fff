#pragma once

#include <QFont>

// The skin's text font. Heights are character-cell heights in pixels, as the skinned controls
// were laid out for; DejaVu Sans stands in for the original face.
QFont SkinFont(int cellHeight, bool bold);
