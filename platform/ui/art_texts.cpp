/*
 * Replaces the text of each simple SVG <text> element with its catalogue translation under the
 * "Art" context, leaving the tags and everything between them as they were.
 */
#include "platform/ui/art_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Every word of the art that a translation may replace; the catalogue takes them from here.
[[maybe_unused]] constexpr const char* kArtTexts[] = {
    QT_TRANSLATE_NOOP("Art", "Cancel"),
    QT_TRANSLATE_NOOP("Art", "DVD to PSP movie ripper"),
    QT_TRANSLATE_NOOP("Art", "PREVIEW"),
    QT_TRANSLATE_NOOP("Art", "OUTPUT SETTINGS"),
    QT_TRANSLATE_NOOP("Art", "Open a disc to begin"),
    QT_TRANSLATE_NOOP("Art", "Add a video to begin"),
    QT_TRANSLATE_NOOP("Art", "video converter for portable players"),
    QT_TRANSLATE_NOOP("Art", "Starting…"),
};

} // namespace

QByteArray TranslateArtTexts(const QByteArray& svg) {
    // Matches only elements whose content has no nested tag; group 2 is the word that gets
    // replaced.
    static const QRegularExpression text(R"((<text\b[^>]*>)([^<]+)(</text>))");
    const QString source = QString::fromUtf8(svg);
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : text.globalMatch(source)) {
        const QByteArray word = match.captured(2).toUtf8();
        const QString translated = QCoreApplication::translate("Art", word.constData());
        // Copies everything since the last word unchanged, then the translation escaped so that
        // characters such as "<" or "&" keep the SVG well-formed.
        result += source.mid(done, match.capturedStart(2) - done) + translated.toHtmlEscaped();
        done = match.capturedEnd(2);
    }
    // No element matched, so the input bytes are returned untouched.
    if (done == 0)
        return svg;
    result += source.mid(done);
    return result.toUtf8();
}
