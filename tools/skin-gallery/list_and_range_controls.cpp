/*
 * Puts each list and range control of the skin on its own GalleryHost, drives it into a state by
 * direct calls or synthetic mouse events, and hands the host's picture to the caller's save
 * function under a fixed name. WriteListAndRangeControls runs the writers one after another. Each
 * host lives on its writer's stack, so the controls parented to it go when the writer returns.
 * Picture pumps pending messages before grabbing, so layout and painting queued by show or by the
 * events reach the image.
 */
#include "tools/skin-gallery/list_and_range_controls.h"

#include "platform/ui/window_system.h"
#include "skin/bitmap_slider.h"
#include "skin/list_scroll_bar.h"
#include "skin/range_slider.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_combo_drop_down.h"
#include "skin/skin_header.h"
#include "skin/skin_path_box.h"
#include "skin/skin_progress_bar.h"
#include "tools/skin-gallery/gallery_host.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A list that stands still at a given position, for the bars to show.
class StillList : public IScrollableList {
public:
    // Reports the same position and limit on both axes, and its scroll calls do nothing, so the
    // bars never move.
    StillList(int position, int limit) : m_position(position), m_limit(limit) {}
    int GetScrollPos(ScrollAxis) const override { return m_position; }
    int GetScrollLimit(ScrollAxis) const override { return m_limit; }
    void ScrollLine(ScrollAxis, int) override {}
    void ScrollPage(ScrollAxis, int) override {}
    void ScrollBy(int, int) override {}
    int GetRowHeight() const override { return 18; }

private:
    int m_position, m_limit;
};

QImage Picture(QWidget* window) {
    PumpMessages();
    return window->grab().toImage();
}

void WriteRangeSlider(const SavePicture& save) {
    GalleryHost host({325, 60});
    auto* slider = new CRangeSlider(&host);
    slider->setGeometry(10, 30, 305, 17);
    slider->SetBounds(0, 3600);
    // 900 to 2700 of 0 to 3600 is the middle half of the range.
    slider->SetSelection(900, 2700);
    host.show();
    save(Picture(&host), "rangeslider-selection");
}

// The box with its drop-down below it, as the screen shows them.
QImage BoxAndDropDown(GalleryHost& host, CSkinComboBox* combo) {
    const QImage window = Picture(&host);
    CSkinComboDropDown* drop = combo->DropDown();
    // The drop-down is a window of its own placed in screen coordinates, so its position is mapped
    // into the host's coordinates to draw it onto the host's picture.
    const QRect dropRect(host.mapFromGlobal(drop->pos()), drop->size());
    // QRect's right and bottom are inclusive, hence the +1; the canvas grows only where the
    // drop-down reaches past the host, e.g. a drop-down bottom of 200 under a 60 high host gives a
    // picture 201 high.
    QImage picture(window.size().expandedTo(QSize(dropRect.right() + 1, dropRect.bottom() + 1)),
                   QImage::Format_RGB32);
    // Whatever lies outside both the host and the drop-down stays white.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, window);
    painter.drawPixmap(dropRect.topLeft(), drop->grab());
    return picture;
}

void HoverEntry(CSkinComboDropDown* drop, int entry) {
    const QPoint at = drop->EntryRect(entry).center();
    // kIgnoredMoves + 1 moves are sent, so at least one move past those the drop-down ignores
    // reaches it and marks the entry hot.
    for (int i = 0; i <= CSkinComboDropDown::kIgnoredMoves; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(drop->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(drop, &move);
    }
}

void WriteComboBoxes(const SavePicture& save) {
    SetLayeredWindowsSupported(false); // pictures show the drop-down fully faded in
    // An entry count of 0 means the closed box with the nine sizes; 9 lists exactly the nine
    // sizes; 30 lists more entries than the nine sizes, for the picture named open-bar.
    const std::pair<const char*, int> kinds[] = {{"closed", 0}, {"open", 9}, {"open-bar", 30}};
    for (const auto& [name, entries] : kinds) {
        GalleryHost host({160, 60});
        host.move(100, 100);
        auto* combo = new CSkinComboBox(&host);
        combo->setGeometry(20, 30, 120, 18);
        const char* sizes[] = {"320x240", "368x208", "400x192", "400x224", "480x272",
                               "352x240", "352x480", "640x480", "720x480"};
        if (entries == 0) {
            for (const char* size : sizes)
                combo->AddString(size);
        } else {
            for (int i = 0; i < entries; ++i)
                combo->AddString(i < 9 ? QString(sizes[i]) : QString("Profile %1").arg(i + 1));
        }
        // Index 4 is the fifth size, "480x272", in every kind.
        combo->SetCurSel(4);
        host.show();
        if (entries == 0) {
            save(Picture(&host), QString("combo-%1").arg(name));
            continue;
        }
        combo->OpenDropDown();
        HoverEntry(combo->DropDown(), 2);
        save(BoxAndDropDown(host, combo), QString("combo-%1").arg(name));
        // Closed before the host goes out of scope at the end of the pass.
        combo->CloseDropDown();
    }
    // Turned back on for the writers that run after this one.
    SetLayeredWindowsSupported(true);
}

// A list area of 260 x 150 with its header and both bars around it.
void WriteListFrame(const SavePicture& save, const QString& name, StillList& list) {
    GalleryHost host({300, 230});
    const QRect listRect(10, 46, 260, 150);
    auto* area = new CWnd(&host);
    area->setGeometry(listRect);
    // A plain grey fill shows where the list area lies between the header and the bars.
    area->setAutoFillBackground(true);
    area->setPalette(QPalette(QColor(220, 220, 220)));
    auto* header = new CSkinHeader(area);
    header->setGeometry(0, 0, listRect.width(), CSkinHeader::kHeight);
    header->InsertColumn(0, "Title", 120);
    header->InsertColumn(1, "Length", 70);
    header->InsertColumn(2, "Audio", 70);
    // Both bars read the same StillList, which the caller keeps alive for the whole picture.
    auto* vertical = new CListScrollBar(&host, ScrollAxis::Vertical, &list);
    auto* horizontal = new CListScrollBar(&host, ScrollAxis::Horizontal, &list);
    vertical->PlaceBeside(listRect);
    horizontal->PlaceBeside(listRect);
    host.show();
    save(Picture(&host), name);
}

void WriteListFrames(const SavePicture& save) {
    // Position 3 of limit 10 gives the bars something to scroll; a limit of 0 gives nothing to
    // scroll, the picture named nothumb.
    StillList scrolled(3, 10), still(0, 0);
    WriteListFrame(save, "listbars-thumb", scrolled);
    WriteListFrame(save, "listbars-nothumb", still);
}

void WriteTrackBars(const SavePicture& save) {
    GalleryHost host({320, 110});
    const char* states[] = {"normal", "hot", "pressed"};
    std::vector<CBitmapSlider*> sliders;
    // Three sliders at y = 34, 58 and 82 with positions 30, 50 and 70, one for each state.
    for (int i = 0; i < 3; ++i) {
        auto* slider = new CBitmapSlider(&host);
        sliders.push_back(slider);
        slider->move(10, 34 + i * 24);
        slider->SetThumbBitmap(137, 6, 12);
        slider->SetChannelBitmaps(138, 139);
        slider->SetThumbOffset(3);
        slider->SetRange(0, 100);
        slider->SetPos(30 + 20 * i);
        // The object name tells the loop after show which state each slider is put into.
        slider->setObjectName(states[i]);
    }
    host.show();
    // Pumped so the shown sliders and their thumbs are laid out before the events are sent.
    PumpMessages();
    for (CBitmapSlider* slider : sliders) {
        CBitmapSliderThumb* thumb = slider->Thumb();
        const QPointF at(3, 6);
        // Hot and pressed sliders both get an enter event at a point inside the thumb; the pressed
        // one then also gets a button press without a release.
        if (slider->objectName() != "normal") {
            QEnterEvent enter(at, at, thumb->mapToGlobal(at));
            QApplication::sendEvent(thumb, &enter);
        }
        if (slider->objectName() == "pressed") {
            QMouseEvent press(QEvent::MouseButtonPress, at, thumb->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(thumb, &press);
        }
    }
    save(Picture(&host), "trackbar-frames");
}

void WritePathBox(const SavePicture& save) {
    GalleryHost host({240, 60});
    auto* box = new CSkinPathBox(&host);
    box->setGeometry(10, 32, 220, 18);
    box->SetText("/home/ann/Videos/PSP movies/from the holiday disc/");
    // A long path in a disabled box.
    box->Enable(false);
    host.show();
    save(Picture(&host), "pathbox");
}

void WriteProgressBars(const SavePicture& save) {
    for (int percent : {0, 50, 100}) {
        GalleryHost host({260, 60});
        // The progress bar is built inside a placeholder child window that carries its own id.
        auto* placeholder = new CWnd(&host, 1081);
        placeholder->setGeometry(10, 32, 240, 18);
        auto* bar = new CSkinProgressBar(placeholder, 100, 186);
        bar->SetRange(0, 100, 1, false, true);
        bar->SetPos(percent, true);
        host.show();
        save(Picture(&host), QString("progress-%1").arg(percent));
    }
}

} // namespace

// Each writer builds and saves its pictures on its own host before the next one starts.
void WriteListAndRangeControls(const SavePicture& save) {
    WriteRangeSlider(save);
    WriteComboBoxes(save);
    WriteListFrames(save);
    WriteTrackBars(save);
    WritePathBox(save);
    WriteProgressBars(save);
}
