#include "skin/elided_text.h"

#include "skin/text_ellipsis.h"

#include <QVarLengthArray>

QString ElideWithDots(const QFontMetrics& metrics, const QString& text, int margin, int available) {
    static const QString kDots = QStringLiteral("...");
    const int whole = metrics.horizontalAdvance(text);
    if (whole + margin < available)
        return text;
    // The widths of the beginnings add up character by character, so the text is not laid out
    // again for every length tried.
    QVarLengthArray<int, 128> prefix(text.size() + 1);
    prefix[0] = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        prefix[i + 1] = prefix[i] + metrics.horizontalAdvance(text.at(i));
    const int keep = EllipsisKeep(static_cast<int>(text.size()), margin, available,
                                  metrics.horizontalAdvance(kDots),
                                  [&](int n) { return n == text.size() ? whole : prefix[n]; });
    return keep == text.size() ? text : text.left(keep) + kDots;
}
