/*
 * Builds one list control of the skin with made-up rows on a GalleryHost, puts it into a state and
 * passes the host to save with the picture's name. WriteListPictures picks the title tree list
 * with its choice editor for one program and the cell list for any other. The cell list asks its
 * parent for each cell with WM_LIST_GETCELL, so its host is a GalleryHost subclass whose
 * WindowProc fills the CellInfo.
 */
#include "tools/skin-gallery/list_pictures.h"

#include "platform/ui/window_system.h"
#include "skin/cell_list_ctrl.h"
#include "skin/cstm_combo_box.h"
#include "skin/title_check_list.h"
#include "tools/skin-gallery/gallery_host.h"

#include <QMouseEvent>
#include <QTest>

using namespace listpictures;

namespace {

// Every row carries three sub-texts and choice lists for columns 1 and 2, which the choice editor
// offers.
std::unique_ptr<CGridRowInfo> TitleRow(const std::string& name, const std::string& range) {
    auto info = std::make_unique<CGridRowInfo>();
    info->text = name;
    info->subTexts = {range, "English", "None"};
    info->choiceColumns = {{1, 1}, {2, 1}};
    info->choices[1] = {"English AC3", "English", "Deutsch", "Francais"};
    info->choices[2] = {"None", "English", "Deutsch"};
    return info;
}

void WriteTitleList(const std::function<void(QWidget*, const QString&)>& save) {
    GalleryHost host({700, 230});
    auto* list = new CTitleCheckList(&host, 1002);
    list->setGeometry(kListLeft, kListTop, 660, 170);
    list->Init();
    CTreeGridNode* open = list->InsertRootRow(
        TitleRow("Title 1 - a feature with a very long name that does not fit its column at all",
                 "00:00:00 - 01:42:10"));
    // Chapter c runs from minute 2c to 2c + 2, e.g. c = 3 gives "00:06:00 - 00:08:00"; the
    // single-digit minutes stay valid up to c = 3.
    for (int c = 1; c <= 3; ++c)
        list->InsertChildRow(
            open,
            TitleRow("Chapter " + std::to_string(c), "00:0" + std::to_string(c * 2) + ":00 - 00:0" +
                                                         std::to_string(c * 2 + 2) + ":00"),
            false);
    CTreeGridNode* closed = list->InsertRootRow(TitleRow("Title 2", "00:00:00 - 00:03:12"));
    for (int c = 1; c <= 2; ++c)
        list->InsertChildRow(closed, TitleRow("Chapter " + std::to_string(c), "-"), false);
    list->Expand(open);
    open->children[1]->info->checked = true;
    host.show();
    // Activated and pumped so the list is shown and laid out before the click reaches it.
    host.activateWindow();
    PumpMessages();
    // The user clicks the second chapter's audio cell: the choice editor opens over it.
    const QRect cell = list->GetCellRect(open->children[1]->rowIndex, 2);
    // rowIndex is read after Expand, so it is the chapter's shown row.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, cell.center());
    save(&host, "titlelist-editor-open");
}

// The source list's rows as the converter fills them, in its colour slots from the text
// colour on: dark text on light grey, dark blue when hot, a dark selected text.
void FillSourceCell(CellInfo& cell) {
    cell.SetColourSlots(
        {RGB(10, 5, 20), RGB(220, 220, 220), RGB(20, 20, 120), RGB(30, 0, 96), RGB(49, 66, 97)});
    static const char* const kNames[] = {"holiday.avi", "concert & encore.mpg", "lecture.wmv",
                                         "trailer.mov", "clip.flv"};
    switch (cell.column) {
    case 0:
        cell.hasCheckBox = true;
        cell.centreCheckBox = true;
        // Row 3 shows an empty box; every other row is checked.
        cell.checkState = cell.row == 3 ? 0 : DFCS_CHECKED;
        break;
    case 1:
        // Names repeat every five rows.
        cell.text = kNames[cell.row % 5];
        break;
    case 2:
        cell.text = "00:00:00";
        break;
    case 3:
        // Only kCellListBarRow draws a progress bar and row 0 shows " Finished "; the other rows
        // leave the progress cell empty.
        if (cell.row == kCellListBarRow) {
            cell.text = "00:01:10    3.20MB    25.00Frames/s      %40 ";
            cell.barMaximum = 100;
            cell.barPosition = kCellListBarPercent;
            cell.barColour = RGB(154, 30, 28);
            // The bar is thinner than the letters: one colour keeps them whole and readable.
            cell.barTextColour = cell.textColour;
        } else if (cell.row == 0) {
            cell.text = " Finished ";
        }
        break;
    }
}

class SourceListHost : public GalleryHost {
public:
    using GalleryHost::GalleryHost;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LIST_GETCELL) {
            FillSourceCell(*reinterpret_cast<CellInfo*>(lParam));
            return 0;
        }
        // Every other message takes the host's usual path.
        return GalleryHost::WindowProc(message, wParam, lParam);
    }
};

void WriteCellList(const std::function<void(QWidget*, const QString&)>& save) {
    SourceListHost host({560, 170});
    auto* list = new CCellListCtrl(&host, 1011);
    list->setGeometry(kListLeft, kListTop, 520, 110);
    // The columns take 20 + 150 + 80 + 250 = 500 of the list's 520 width.
    list->InsertColumn(0, "", DT_CENTER, 20);
    list->InsertColumn(1, "Source", DT_LEFT, 150);
    list->InsertColumn(2, "Begin Time", DT_CENTER, 80);
    list->InsertColumn(3, "Progress", DT_LEFT, 250);
    list->AttachScrollBars();
    // Five rows, whose cells come from the host's WindowProc as the list draws them.
    list->SetItemCount(5);
    list->SetSelectedRow(kCellListSelectedRow);
    host.show();
    save(&host, "celllist-five-rows");
}

} // namespace

void WriteListPictures(const QString& program,
                       const std::function<void(QWidget*, const QString&)>& save) {
    // Any program name other than the one tested here gets the cell list.
    if (program == "dravik")
        WriteTitleList(save);
    else
        WriteCellList(save);
}
