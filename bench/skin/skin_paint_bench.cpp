// Times how long a skinned window takes to paint, offscreen: the median of repeated full
// paints into a picture of a main window holding 30 buttons, its labels and statics, and one
// of each list and range control (range slider, combo box, list header and both list bars,
// track bar, path box, progress bar).
//
//   skin_paint_bench    (goal: a median of 5 ms)

#include "bench/bench_goals.h"
#include "bench/median.h"
#include "platform/ui/control_table.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "skin/bitmap_slider.h"
#include "skin/icon_static.h"
#include "skin/list_scroll_bar.h"
#include "skin/range_slider.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_group_box.h"
#include "skin/skin_header.h"
#include "skin/skin_label.h"
#include "skin/skin_path_box.h"
#include "skin/skin_progress_bar.h"
#include "skin/skin_table.h"
#include "skin/transparent_static.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A list scrolled to the middle, so both bars draw a thumb.
class MiddleOfTheList : public IScrollableList {
public:
    // Position 50 of a limit of 100 puts the thumb halfway along both bars.
    int GetScrollPos(ScrollAxis) const override { return 50; }
    int GetScrollLimit(ScrollAxis) const override { return 100; }
    void ScrollLine(ScrollAxis, int) override {}
    void ScrollPage(ScrollAxis, int) override {}
    void ScrollBy(int, int) override {}
    int GetRowHeight() const override { return 18; }
};

// A main window: its background bitmap under 30 controls.
class BenchWindow : public CWnd {
public:
    // The background bitmap sets the window's size. The buttons come from three loops, 10 + 4 + 16
    // = 30, followed by labels, statics, a group box and the list and range controls.
    BenchWindow() : m_background(LoadBitmap(185)) {
        resize(m_background.size());
        std::vector<ControlEntry> controls;
        // A row of 10 buttons, 60 px apart starting at x 40. Even ones have no text and odd ones
        // say "Open".
        for (int i = 0; i < 10; ++i)
            controls.push_back(Control<CSkinButton>(100 + i, i % 2 ? "Open" : "",
                                                    QRect(40 + i * 60, 535, 50, 60)));
        for (int i = 0; i < 4; ++i)
            controls.push_back(Control<CSkinButton>(200 + i, "Shutdown when finished",
                                                    QRect(425, 140 + i * 24, 240, 16),
                                                    BS_AUTOCHECKBOX));
        // Two columns of 8: i / 8 picks the column and i % 8 the row. For example, i = 9 gives x
        // 680, y 382.
        for (int i = 0; i < 16; ++i)
            controls.push_back(Control<CSkinButton>(
                250 + i, "Start", QRect(600 + (i / 8) * 80, 360 + (i % 8) * 22, 70, 20)));
        // Labels alternate between x 680 and x 425, and each pair shares a row 18 px lower than
        // the last.
        for (int i = 0; i < 8; ++i)
            controls.push_back(Control<CSkinLabel>(
                300 + i, "Video Bitrate:", QRect(680 - (i % 2) * 255, 250 + (i / 2) * 18, 80, 16)));
        controls.push_back(
            Control<CTransparentStatic>(400, "Version 1.0", QRect(530, 18, 150, 18)));
        controls.push_back(Control<CSkinGroupBox>(401, "Output Setting", QRect(410, 95, 380, 240)));
        controls.push_back(Control<CIconStatic>(402, "", QRect(60, 400, 32, 32)));
        controls.push_back(Control<CIconStatic>(403, "", QRect(100, 400, 32, 32)));
        // The Item lookups below find controls by the IDs given here, so they must come after
        // Create.
        ControlTable::Create(this, controls);
        for (int i = 0; i < 10; ++i) {
            auto* button = Item<CSkinButton>(100 + i);
            button->SetIcons(149, 150);
            button->SetTransparent(false);
            button->SetDrawBorder(false);
            button->SetAlign(CSkinButton::ST_ALIGN_VERT);
        }
        for (int i = 0; i < 4; ++i) {
            Item<CSkinButton>(200 + i)->SetIcons(157, 158);
            // Alternate boxes are checked, so both states are drawn.
            Item<CSkinButton>(200 + i)->SetCheck(i % 2);
        }
        Item<CIconStatic>(402)->SetIcon(LoadIcon(129));
        Item<CIconStatic>(403)->SetIcon(LoadIcon(132));
        AddListAndRangeControls();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_background); }

private:
    void AddListAndRangeControls() {
        // A snapshot of the existing children. The loop at the end keeps only what this method
        // adds, so ShowListAndRangeControls leaves the 30 controls alone.
        const auto before = children();
        auto* slider = new CRangeSlider(this);
        slider->setGeometry(47, 320, 305, 17);
        slider->SetBounds(0, 3600);
        slider->SetSelection(600, 2400);
        auto* combo = new CSkinComboBox(this);
        combo->setGeometry(520, 250, 120, 18);
        for (const char* size : {"320x240", "368x208", "480x272"})
            combo->AddString(size);
        combo->SetCurSel(2);
        const QRect list(40, 80, 340, 180);
        auto* header = new CSkinHeader(this);
        header->setGeometry(list.x(), list.y(), list.width(), CSkinHeader::kHeight);
        for (const char* title : {"Title", "Length", "Audio", "Subtitle"})
            header->InsertColumn(header->GetItemCount(), title, 85);
        // Both bars read their position and limit from m_list, so it has to live as long as they
        // do.
        for (ScrollAxis axis : {ScrollAxis::Vertical, ScrollAxis::Horizontal})
            (new CListScrollBar(this, axis, &m_list))->PlaceBeside(list);
        auto* track = new CBitmapSlider(this);
        track->move(47, 293);
        track->SetThumbBitmap(137, 6, 12);
        track->SetChannelBitmaps(138, 139);
        track->SetThumbOffset(3);
        track->SetRange(0, 100);
        track->SetPos(40);
        auto* path = new CSkinPathBox(this);
        path->setGeometry(520, 280, 200, 18);
        path->SetText("/home/ann/Videos/PSP/");
        // The progress bar's parent is the placeholder, so the loop at the end collects the
        // placeholder, not the bar. Hiding the placeholder hides the bar with it.
        auto* placeholder = new CWnd(this, 1081);
        placeholder->setGeometry(420, 60, 300, 18);
        (new CSkinProgressBar(placeholder, 100, 186))->SetPos(60, true);
        for (QObject* child : children())
            if (!before.contains(child))
                m_listAndRangeControls.push_back(static_cast<QWidget*>(child));
    }

public:
    // Hides or shows the list and range controls, to weigh their share of a paint.
    void ShowListAndRangeControls(bool show) {
        // Applies only to the controls collected in AddListAndRangeControls.
        for (QWidget* control : m_listAndRangeControls)
            control->setVisible(show);
    }

private:
    // These pointers do not own; each control belongs to this window as its Qt parent.
    std::vector<QWidget*> m_listAndRangeControls;

    QPixmap m_background;
    // The scroll state shared by the vertical and horizontal list bars.
    MiddleOfTheList m_list;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();

    BenchWindow window;
    window.show();
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&target); // first paint takes the parent copies

    constexpr int kPaints = 60;
    // Times wall-clock time per render, unlike the thread processor time used by the list
    // benchmark, and returns the median of 60 paints.
    const auto medianPaint = [&] {
        std::vector<double> times;
        times.reserve(kPaints);
        for (int i = 0; i < kPaints; ++i) {
            QElapsedTimer timer;
            timer.start();
            window.render(&target);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        return MedianOf(times);
    };
    // The run without the controls comes first. `target` is therefore left holding a paint with
    // them, which is the picture that may be saved.
    window.ShowListAndRangeControls(false);
    const double without = medianPaint();
    window.ShowListAndRangeControls(true);
    const double median = medianPaint();
    if (qEnvironmentVariableIsSet("SKIN_BENCH_SAVE"))
        target.save(qEnvironmentVariable("SKIN_BENCH_SAVE"));
    std::printf("skin paint: main window with 30 buttons and one of each list and range control, "
                "median of %d paints: %.2f ms\n",
                kPaints, median);
    // The ratio is only printed. A zero median without the controls prints 0 instead of dividing
    // by zero.
    std::printf("skin paint: with the list and range controls %.2f times the paint without them\n",
                without > 0 ? median / without : 0.0);
    bench::Goals goals;
    // Only the median with every control shown is held against the 5 ms goal.
    goals.AtMost("skin-paint", median, 5, "ms");
    return goals.ExitStatus();
}
