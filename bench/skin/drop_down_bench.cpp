// Times how long a combo box of 500 entries takes to open its drop-down, offscreen: laying out
// the entries, placing and showing the drop-down and its first full paint. Prints the median of
// repeated openings against its goal, and the first opening apart: the box measures its texts
// once and keeps the widths.
//
//   drop_down_bench    (goal: a median of 20 ms)

#include "bench/bench_goals.h"
#include "bench/median.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_combo_drop_down.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();

    CWnd window;
    window.resize(300, 200);
    auto* combo = new CSkinComboBox(&window);
    combo->setGeometry(20, 20, 140, 18);
    constexpr int kEntries = 500;
    for (int i = 0; i < kEntries; ++i)
        combo->AddString(QString("Profile %1 - 480x272, 29.97 fps, 768 kbit/s").arg(i + 1));
    combo->SetCurSel(0);
    window.show();
    PumpMessages();

    CSkinComboDropDown* drop = combo->DropDown();
    constexpr int kOpenings = 40;
    std::vector<double> times;
    times.reserve(kOpenings);
    for (int i = 0; i < kOpenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        combo->OpenDropDown();
        QImage picture(drop->size(), QImage::Format_ARGB32_Premultiplied);
        drop->render(&picture);
        times.push_back(timer.nsecsElapsed() / 1e6);
        combo->CloseDropDown();
        PumpMessages();
    }
    const double first = times.front(); // the only opening that measures the texts
    const double median = MedianOf(times);
    std::printf("drop-down: %d entries, median of %d openings with their first paint: %.2f ms "
                "; the first, which measures the texts: %.2f ms\n",
                kEntries, kOpenings, median, first);
    bench::Goals goals;
    goals.AtMost("drop-down-open", median, 20, "ms");
    return goals.ExitStatus();
}
