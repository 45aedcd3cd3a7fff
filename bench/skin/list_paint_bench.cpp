// Times the two lists offscreen, as medians of the processor time of repeated runs:
//   - the title list holding 99 titles of 99 chapters (9,900 rows) opening every title and
//     painting a page;
//   - the cell list of 10,000 rows painting a page, and how many cells it asked its parent for.
//
//   list_paint_bench    (goals: medians of 10 ms for the title list, 5 ms for the cell list)

#include "bench/bench_goals.h"
#include "bench/median.h"
#include "platform/ui/resources.h"
#include "skin/cell_list_ctrl.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Processor time of this thread, so other work on the machine does not count.
double ThreadMs() {
    // Reads this thread's processor clock in milliseconds. For example, tv_sec 2 and tv_nsec
    // 500000 give 2000.5.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// prepare runs outside the timed span, so only run is counted in each of the `runs` samples.
double MedianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double start = ThreadMs();
        run();
        times.push_back(ThreadMs() - start);
    }
    return MedianOf(times);
}

// Answers the list's WM_LIST_GETCELL requests with fixed contents and counts them, so the
// benchmark can tell how many cells one paint asked for.
class CellParent : public CWnd {
public:
    long long requests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_LIST_GETCELL)
            return CWnd::WindowProc(message, wParam, lParam);
        ++requests;
        // For this message, lParam carries a pointer to the CellInfo to fill in.
        auto& cell = *reinterpret_cast<CellInfo*>(lParam);
        cell.SetColourSlots({RGB(10, 5, 20), RGB(220, 220, 220)});
        if (cell.column == 0) {
            cell.hasCheckBox = true;
            // Odd rows are checked and even rows are not, so both check states get drawn.
            cell.checkState = cell.row % 2 ? DFCS_CHECKED : 0;
        } else if (cell.column == 3) {
            cell.text = "00:01:10    3.20MB    25.00Frames/s      %40 ";
            cell.barMaximum = 100;
            // row % 101 runs from 0 to 100, which keeps the bar position within barMaximum.
            cell.barPosition = cell.row % 101;
        } else {
            cell.text = "source file " + std::to_string(cell.row) + ".avi";
        }
        return 0;
    }
};

// Builds 99 titles with 99 chapters each, so 99 + 99 × 99 = 9,900 rows. It returns the median
// thread time of expanding every title and painting a page.
double TitleList() {
    CWnd host;
    host.resize(900, 400);
    auto* list = new CTitleCheckList(&host);
    list->setGeometry(10, 10, 820, 360);
    list->Init();
    for (int t = 0; t < 99; ++t) {
        auto title = std::make_unique<CGridRowInfo>();
        title->text = "Title " + std::to_string(t + 1);
        title->subTexts = {"00:00:00 - 01:00:00", "English", "None"};
        CTreeGridNode* node = list->InsertRootRow(std::move(title));
        for (int c = 0; c < 99; ++c) {
            auto chapter = std::make_unique<CGridRowInfo>();
            chapter->text = "Chapter " + std::to_string(c + 1);
            chapter->subTexts = {"00:00:00 - 00:01:00", "English", "None"};
            list->InsertChildRow(node, std::move(chapter), false);
        }
    }
    host.show();
    QImage target(list->size(), QImage::Format_ARGB32_Premultiplied);
    // An untimed first paint, so one-time costs of the first render stay out of the samples.
    list->render(&target);
    const auto& titles = list->Model().TopLevel();
    const double ms = MedianMs(
        15,
        [&] {
            // Collapsing every title in the untimed prepare step means each timed run really
            // expands all 99.
            for (const auto& title : titles)
                list->Collapse(title.get());
        },
        [&] {
            for (const auto& title : titles)
                list->ExpandAll(title.get());
            list->render(&target);
        });
    // A wrong row count is only printed and does not fail the goals.
    if (list->GetItemCount() != 99 * 100)
        std::printf("title list: expected 9900 rows, has %d\n", list->GetItemCount());
    return ms;
}

// Paints a page of a 10,000-row virtual list scrolled to its middle. It returns the median time,
// the cell requests per paint, and how many cells a page can show.
double CellList(long long& requestsPerPaint, int& visibleCells) {
    CellParent host;
    host.resize(900, 400);
    auto* list = new CCellListCtrl(&host);
    list->setGeometry(10, 10, 820, 360);
    list->InsertColumn(0, "", DT_CENTER, 20);
    list->InsertColumn(1, "Source", DT_LEFT, 178);
    list->InsertColumn(2, "Begin Time", DT_CENTER, 80);
    list->InsertColumn(3, "Progress", DT_LEFT, 250);
    list->AttachScrollBars();
    list->SetItemCount(10000);
    // Scrolls by 5000 rows' height in pixels, with row 5003 selected on the page.
    list->ScrollBy(0, 5000 * list->GetRowHeight());
    list->SetSelectedRow(5003);
    host.show();
    QImage target(list->size(), QImage::Format_ARGB32_Premultiplied);
    list->render(&target);
    constexpr int kRuns = 60;
    // Resets after the warm-up paint, so only the 60 timed paints are counted.
    host.requests = 0;
    const double ms = MedianMs(
        kRuns, [] {}, [&] { list->render(&target); });
    // Integer division gives the average per paint, rounded down.
    requestsPerPaint = host.requests / kRuns;
    // One extra row allows for a partly visible row. For example, 20 rows per page and 4 columns
    // give 84 cells.
    visibleCells = (list->GetCountPerPage() + 1) * list->GetColumnCount();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetResourceProgram("dravik");
    LoadSkin();

    const double title = TitleList();
    std::printf("title list: 99 titles x 99 chapters, open all and paint a page, median: %.2f ms\n",
                title);
    long long requests = 0;
    int visible = 0;
    const double cell = CellList(requests, visible);
    std::printf("cell list: 10,000 rows, paint a page, median: %.2f ms; "
                "%lld cell requests per paint for at most %d visible cells\n",
                cell, requests, visible);
    bench::Goals goals;
    goals.AtMost("title-list-paint", title, 10, "ms");
    goals.AtMost("cell-list-paint", cell, 5, "ms");
    // Asking for more cells than the page can show counts as a failure, next to the two time
    // goals.
    if (requests > visible)
        goals.Failed("the cell list asked for cells that are not on the page");
    return goals.ExitStatus();
}
