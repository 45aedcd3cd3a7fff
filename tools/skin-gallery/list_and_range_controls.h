#pragma once

#include <QImage>
#include <QString>
#include <functional>

using SavePicture = std::function<void(const QImage& picture, const QString& name)>;

// Pictures of the range slider, the combo box closed and open, the list header and scroll
// bars, the track bar's thumb frames, the path box and the progress bar.
void WriteListAndRangeControls(const SavePicture& save);
