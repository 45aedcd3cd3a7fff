/*
 * Finds, renders and caches the art for each resource number. A lookup tries the current program's
 * set and then the common one under the root. It renders the SVG after passing its bytes through
 * TranslateArtTexts, and for bitmaps it snaps the result to opaque pixels. Results are cached by
 * program, kind and number. Changing the root empties the cache; changing the program needs no
 * clearing because the program is part of the key.
 */
#include "platform/ui/resources.h"

#include "platform/ui/art_texts.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <tuple>

namespace {

QString g_program = "dravik";
QString g_root = ":/art";
std::map<std::tuple<QString, QString, int>, QImage> g_cache;

QString SourcePath(const QString& kind, int id) {
    for (const QString& set : {g_program, QStringLiteral("common")}) {
        QString path = QString("%1/%2/%3/%4.svg").arg(g_root, set, kind).arg(id);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

QImage RenderSvg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSvgRenderer renderer(TranslateArtTexts(file.readAll()));
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Half-covered pixels take their own colour at full strength; the rest become the
// see-through colour, so the window shape has no green fringe.
QImage SnapToOpaque(const QImage& rendered) {
    QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
    const QRgb seeThrough = kSeeThroughColour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qAlpha(line[x]) < 128 ? seeThrough : (line[x] | 0xFF000000u);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

const QImage& Load(const QString& kind, int id) {
    auto key = std::make_tuple(g_program, kind, id);
    auto it = g_cache.find(key);
    if (it != g_cache.end())
        return it->second;
    QImage image;
    if (QString path = SourcePath(kind, id); !path.isEmpty()) {
        image = RenderSvg(path);
        if (kind == "bitmap" && !image.isNull())
            image = SnapToOpaque(image);
    }
    // A missing or unreadable source is cached as a null image too, so it is not searched for
    // again. References into the map stay valid until SetResourceRoot clears it.
    return g_cache.emplace(key, std::move(image)).first->second;
}

} // namespace

void SetResourceProgram(const QString& program) {
    g_program = program;
}

QString ResourceProgram() {
    return g_program;
}

void SetResourceRoot(const QString& root) {
    g_root = root;
    g_cache.clear();
}

QImage LoadBitmapImage(int id) {
    return Load("bitmap", id);
}

QPixmap LoadBitmap(int id) {
    return QPixmap::fromImage(Load("bitmap", id));
}

QPixmap LoadIcon(int id) {
    return QPixmap::fromImage(Load("icon", id));
}

QCursor LoadCursor(int id) {
    const QImage& image = Load("cursor", id);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), 0, 0);
}
