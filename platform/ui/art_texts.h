#pragma once

#include <QByteArray>

// The words drawn into the art (captions, button faces, hints) in the user's language: each
// <text> element of an SVG source whose text is one of the art's words is replaced by its
// translation, before the picture is rendered. Names (Quarnel, PSP, iPod) stay as drawn.
QByteArray TranslateArtTexts(const QByteArray& svg);
