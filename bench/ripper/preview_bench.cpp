// The processor time the preview costs: title 1 of a disc (720 x 480, 29.97 pictures a
// second) played for 10 s on an offscreen preview surface with sound, then paused for 5 s.
// Prints each share of one core against its goal: 35 % playing, 1 % paused.
//
//   preview_bench DISC
#include "bench/bench_goals.h"
#include "bench/ripper/cpu_time.h"
#include "disc/vorbisfile.h"
#include "ripper/preview_panel.h"
#include "ripper/preview_surface.h"
#include "ripper/vorbisfile_preview_source.h"
#include "skin/bitmap_slider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <string>

namespace {

// The share of one core the process (codecs, sound, painting) uses while the event loop runs
// for `seconds`.
double coreShareOver(double seconds) {
    QElapsedTimer wall;
    wall.start();
    const double cpu = CpuSecondsOf([seconds] {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
    });
    return cpu / (static_cast<double>(wall.nsecsElapsed()) / 1e9) * 100;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench DISC [--max-playing P] [--max-paused P]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::string disc = std::string(argv[1]) + "/";
    if (!v_vorbisfile_open_func(disc.c_str(), 0, 0)) {
        std::fprintf(stderr, "cannot open %s\n", disc.c_str());
        return 2;
    }

    QWidget host;
    host.resize(400, 220);
    PreviewControls controls;
    controls.surface = new CPreviewSurface(&host);
    controls.surface->setGeometry(0, 0, 350, 176);
    controls.surface->hide();
    controls.idlePicture = new QWidget(&host);
    controls.playButton = new QWidget(&host);
    controls.pauseButton = new QWidget(&host);
    controls.track = new CBitmapSlider(&host);
    controls.track->setGeometry(0, 180, 345, 15);
    host.show();

    CVorbisfilePreviewSource source;
    CPreviewPanel panel(controls, source);
    PreviewRequest request;
    request.titleLength = v_vorbisfile_tell_stream_len_func(0);
    request.end = request.titleLength;
    if (!panel.Player().Play(&request)) {
        std::fprintf(stderr, "the preview does not start\n");
        return 2;
    }
    const double playing = coreShareOver(10);
    const int reached = controls.track->GetPos();
    panel.Player().Pause();
    const double paused = coreShareOver(5);
    panel.Player().Stop();

    std::printf("preview playing 720x480 29.97/s for 10 s: reached %d s\n", reached);
    bench::Goals goals;
    // Playing must really have played: the track bar follows the pictures.
    if (reached < 9 || reached > 11)
        goals.Failed("the preview did not keep pace: " + std::to_string(reached) + " s after 10 s");
    goals.AtMost("preview-playing-core-share", playing, 35, "%");
    goals.AtMost("preview-paused-core-share", paused, 1, "%");
    return goals.ExitStatus();
}
