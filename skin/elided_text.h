#pragma once

#include <QFontMetrics>
#include <QString>

// The text shortened with "..." so that its width plus `margin` fits in `available` pixels
// (see EllipsisKeep); a text that fits comes back whole.
QString ElideWithDots(const QFontMetrics& metrics, const QString& text, int margin, int available);
