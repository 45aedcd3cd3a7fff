// Times the movie manager's fill of a list from a folder of 1,000 movie pairs with 160 x 120
// thumbnails: listing, decoding every thumbnail and filling the list control.
//
//   pspmanager_listing_bench    (goal: the fill within 1000 ms)

#include "bench/bench_goals.h"
#include "pspmanager/movie_list_ctrl.h"
#include "pspmanager/movie_listing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPairs = 1000;

void MakeFolder(const QString& folder) {
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int i = 0; i < kPairs; ++i) {
        picture.fill(QColor::fromHsv(i * 37 % 360, 180, 200));
        QPainter(&picture).drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
        const QString name = folder + QString::asprintf("M4V%05d", 10001 + i);
        picture.save(name + ".THM", "JPG", 85);
        QFile movie(name + ".MP4");
        if (movie.open(QIODevice::WriteOnly))
            movie.resize(1 << 20);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString folder = scratch.path() + "/";
    MakeFolder(folder);

    // The best of three fills, so that other work on the machine does not decide the figure;
    // the first fill, with the list's first layout, is shown beside it.
    CMovieListCtrl list;
    list.resize(325, 510);
    list.show();
    QApplication::processEvents();
    std::vector<MovieRow> rows;
    double filledMs = 1e9, listedMs = 0, firstMs = 0, firstListedMs = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        rows = ListMovies(folder.toStdString());
        const double listed = clock.nsecsElapsed() / 1e6;
        list.SetRows(rows);
        QApplication::processEvents();
        const double filled = clock.nsecsElapsed() / 1e6;
        if (round == 0) {
            firstMs = filled;
            firstListedMs = listed;
        }
        if (filled < filledMs) {
            filledMs = filled;
            listedMs = listed;
        }
    }

    std::printf("listing %d movie pairs with thumbnails: %.0f ms (decoding and listing %.0f ms, "
                "list control %.0f ms; first fill %.0f ms, of which listing %.0f ms)\n",
                static_cast<int>(rows.size()), filledMs, listedMs, filledMs - listedMs, firstMs,
                firstListedMs);
    bench::Goals goals;
    if (rows.size() != kPairs)
        goals.Failed("not every movie pair was listed");
    goals.AtMost("manager-listing", filledMs, 1000, "ms");
    return goals.ExitStatus();
}
