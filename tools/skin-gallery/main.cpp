// Writes a picture of every skinned control in each of its states, of the message box of each
// kind and button set in both programs' variants, and of both main window backgrounds with
// their shape, so that the look can be checked by eye and by tests.
//
//   skin-gallery OUTPUT-FOLDER

#include "platform/ui/control_table.h"
#include "platform/ui/quiet_desktop.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "platform/ui/window_system.h"
#include "skin/color_edit.h"
#include "skin/fade_in_picture.h"
#include "skin/icon_static.h"
#include "skin/link_static.h"
#include "skin/message_box.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_group_box.h"
#include "skin/skin_label.h"
#include "skin/skin_table.h"
#include "skin/transparent_static.h"
#include "tools/skin-gallery/gallery_host.h"
#include "tools/skin-gallery/list_and_range_controls.h"
#include "tools/skin-gallery/list_pictures.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace {

// Folder named by the single command-line argument, set in main before any picture is written;
// every output path is built from it.
QString g_out;

// Counts only the saves that succeeded, for the summary line at the end of main. A failed write is
// reported on stderr but does not stop the run or change the exit code.
int g_written = 0;

// Builds the path as folder, slash, name and ".png"; for example "out" and "label-all" give
// "out/label-all.png". QImage::save picks the PNG format from that suffix.
void Save(const QImage& image, const QString& name) {
    const QString path = g_out + "/" + name + ".png";
    if (!image.save(path))
        std::fprintf(stderr, "skin-gallery: cannot write %s\n", qPrintable(path));
    else
        ++g_written;
}

// Pumps messages before grab(), so each picture is taken at the same point after the setup calls
// that came before it.
void SaveWindow(QWidget* window, const QString& name) {
    PumpMessages();
    Save(window->grab().toImage(), name);
}

// Builds a left-button mouse event at a widget-local point and maps that point to global
// coordinates. The down flag decides whether the left button counts as held in the buttons mask.
// sendEvent delivers the event at once, before the next line runs.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, bool down) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// One kind of button and how the windows set it up.
struct ButtonKind {
    // Middle part of each file name, as in "button-raised-hot".
    const char* name;
    // Size of the host window; each rect fits inside it, e.g. the text button spans x 25 to 95 in
    // a 120-wide host.
    QSize host;
    QRect rect;
    QString text;
    // BS_ style bits passed to the control table when the button is created.
    unsigned style;
    // Runs on the new button before the host is shown, so every state picture starts from the same
    // setup.
    std::function<void(CSkinButton&)> setup;
};

// Five kinds times six states gives thirty WriteButton calls. The "checked" state writes nothing
// for buttons that IsCheckBox rejects.
const ButtonKind kButtonKinds[] = {
    {"text",
     {120, 64},
     {25, 34, 70, 20},
     "OK",
     BS_PUSHBUTTON,
     [](CSkinButton& b) { b.SetTransparent(false); }},
    {"raised",
     {120, 68},
     {20, 32, 80, 28},
     "Start",
     BS_DEFPUSHBUTTON,
     [](CSkinButton& b) { b.SetFlat(false, false); }},
    {"icon",
     {90, 100},
     {15, 32, 60, 60},
     "Close",
     BS_PUSHBUTTON,
     [](CSkinButton& b) {
         b.SetIcons(149, 150);
         b.SetTransparent(false);
         b.SetDrawBorder(false);
         b.SetAlign(CSkinButton::ST_ALIGN_VERT);
     }},
    {"checkbox",
     {280, 56},
     {8, 32, 264, 16},
     "Shutdown computer when all tasks finished",
     BS_AUTOCHECKBOX,
     [](CSkinButton& b) {
         b.SetIcons(157, 158);
         b.SetTransparent(false);
         b.SetAlign(CSkinButton::ST_ALIGN_HORIZ);
     }},
    {"bitmap",
     {60, 60},
     {21, 33, 18, 18},
     "",
     BS_PUSHBUTTON,
     [](CSkinButton& b) {
         b.SetBitmaps(149, kSeeThroughColour, 150, kSeeThroughColour);
         b.SetTransparent(false);
         b.SetDrawBorder(false);
     }},
};

// WriteButton matches these by string; "normal" matches no branch, so the button stays as created.
const char* const kStates[] = {"normal", "hot", "pressed", "checked", "disabled", "focused"};

void WriteButton(const ButtonKind& kind, const QString& state) {
    // A fresh host per picture keeps hover, press, check and enable state from carrying over
    // between files.
    GalleryHost host(kind.host);
    ControlTable::Create(&host, {Control<CSkinButton>(1, kind.text, kind.rect, kind.style)});
    auto* button = host.Item<CSkinButton>(1);
    kind.setup(*button);
    host.show();
    // The host is activated and pumped before focus is set, because Qt reports focus only inside
    // the active window.
    host.activateWindow();
    PumpMessages();
    // Focus is cleared in every other state, so only the "focused" picture shows it.
    if (state == "focused")
        button->SetFocus();
    else
        button->clearFocus();
    // Centre of the button, e.g. (35, 10) for the 70 by 20 text button.
    const QPoint inside(button->width() / 2, button->height() / 2);
    if (state == "hot") {
        SendMouse(button, QEvent::MouseMove, inside, false);
    } else if (state == "pressed") {
        // The move comes before the press, so the pressed picture also carries the hover that
        // "hot" shows alone.
        SendMouse(button, QEvent::MouseMove, inside, false);
        SendMouse(button, QEvent::MouseButtonPress, inside, true);
    } else if (state == "checked") {
        // Returns before SaveWindow, so no file is written.
        if (!button->IsCheckBox())
            return;
        button->SetCheck(true);
    } else if (state == "disabled") {
        button->setEnabled(false);
    }
    SaveWindow(&host, QString("button-%1-%2").arg(kind.name, state));
}

void WriteButtons() {
    // States vary fastest, so all six pictures of one kind are written before the next kind
    // starts.
    for (const ButtonKind& kind : kButtonKinds)
        for (const char* state : kStates)
            WriteButton(kind, state);
}

void WriteStatics() {
    {
        GalleryHost host({260, 150});
        ControlTable::Create(
            &host,
            {
                Control<CSkinLabel>(1, "Left label", QRect(10, 30, 240, 16), SS_LEFT),
                Control<CSkinLabel>(2, "", QRect(10, 50, 240, 32), SS_CENTER),
                Control<CSkinLabel>(3, "Right label", QRect(10, 86, 240, 16), SS_RIGHT),
                Control<CSkinLabel>(4, "Disabled label", QRect(10, 106, 240, 16), SS_LEFT),
                Control<CTransparentStatic>(5, "Transparent static text", QRect(10, 126, 240, 16)),
            });
        // Label 2 is created empty and given a two-line text afterwards, so the centred style is
        // shown across a line break.
        host.Item<CSkinLabel>(2)->SetWindowText("Centred label\nover two lines");
        host.Item<CSkinLabel>(4)->setEnabled(false);
        host.show();
        SaveWindow(&host, "label-all");
    }
    {
        GalleryHost host({200, 60});
        ControlTable::Create(&host, {
                                        Control<CIconStatic>(129, "", QRect(10, 20, 32, 32)),
                                        Control<CIconStatic>(130, "", QRect(55, 20, 32, 32)),
                                        Control<CIconStatic>(131, "", QRect(100, 20, 32, 32)),
                                        Control<CIconStatic>(132, "", QRect(145, 20, 32, 32)),
                                    });
        // The same numbers serve as control ids and as icon resources, matching the table above.
        for (int id = 129; id <= 132; ++id)
            host.Item<CIconStatic>(id)->SetIcon(LoadIcon(id));
        host.show();
        SaveWindow(&host, "iconstatic-all");
    }
    {
        GalleryHost host({420, 200});
        ControlTable::Create(
            &host,
            {
                Control<CSkinGroupBox>(1052, "Output Setting", QRect(10, 30, 400, 160)),
                Control<CSkinLabel>(1105, "File Number:", QRect(25, 60, 100, 16)),
                Control<CColorEdit>(1107, "10001", QRect(130, 58, 60, 18)),
                Control<CLinkStatic>(1, "https://example.org/", QRect(25, 90, 300, 16)),
                Control<CLinkStatic>(2, "https://example.org/visited", QRect(25, 112, 300, 16)),
                Control<CLinkStatic>(3, "https://example.org/new", QRect(25, 134, 300, 16)),
            });
        host.Item<CColorEdit>(1107)->SetBkColor(QColor(180, 180, 180));
        host.show();
        // Link 1 gets only a move, link 2 a full press and release, and link 3 nothing, so the
        // three links are shown in different states.
        SendMouse(host.Item<CLinkStatic>(1), QEvent::MouseMove, QPoint(3, 3), false);
        auto* visited = host.Item<CLinkStatic>(2);
        SendMouse(visited, QEvent::MouseButtonPress, QPoint(3, 3), true);
        SendMouse(visited, QEvent::MouseButtonRelease, QPoint(3, 3), false);
        SaveWindow(&host, "static-group-edit-link");
    }
    {
        GalleryHost host({368, 196});
        ControlTable::Create(&host, {Control<CFadeInPicture>(1059, "", QRect(10, 10, 348, 176))});
        auto* picture = host.Item<CFadeInPicture>(1059);
        host.show();
        picture->Start(190, 1);
        // Twenty timer messages are sent directly instead of waiting on a real timer, so the
        // halfway picture comes out the same on every run.
        for (int step = 0; step < 20; ++step)
            picture->SendMessage(WM_TIMER, CFadeInPicture::kFadeTimer);
        SaveWindow(&host, "fade-halfway");
        // The loop keeps sending ticks until IsDone reports true, then takes the finished picture.
        while (!picture->IsDone())
            picture->SendMessage(WM_TIMER, CFadeInPicture::kFadeTimer);
        SaveWindow(&host, "fade-done");
    }
}

void WriteMessageBoxes(const QString& program) {
    // Four kinds times three button sets make twelve boxes per program, plus the three-line box
    // below.
    const std::pair<const char*, int> kinds[] = {{"information", MB_ICONINFORMATION},
                                                 {"warning", MB_ICONWARNING},
                                                 {"error", MB_ICONERROR},
                                                 {"question", MB_ICONQUESTION}};
    const std::pair<const char*, int> buttons[] = {
        {"ok", MB_OK}, {"okcancel", MB_OKCANCEL}, {"yesno", MB_YESNO}};
    for (const auto& [kindName, kind] : kinds) {
        for (const auto& [buttonName, buttonBits] : buttons) {
            CMessageBoxDlg box(nullptr,
                               kind == MB_ICONQUESTION ? "Are you sure to cancel ripping?"
                                                       : "Please close the DVD-Rom.",
                               {}, kind | buttonBits);
            // Prepare is called before show, as for every box here.
            box.Prepare();
            box.show();
            SaveWindow(&box, QString("messagebox-%1-%2-%3").arg(program, kindName, buttonName));
        }
    }
    // This box has the only non-empty title and the only text split over several lines.
    CMessageBoxDlg box(nullptr, "The output folder is full.\nChoose another folder\nand try again.",
                       "Query", MB_ICONWARNING | MB_YESNO);
    box.Prepare();
    box.show();
    SaveWindow(&box, QString("messagebox-%1-threelines").arg(program));
}

// The main window's background as the shaped window shows it: see-through outside the shape.
void WriteMainBackground(const QString& program) {
    const QImage background = LoadBitmapImage(185);
    // Only pixels that the region keeps are painted; everything outside it stays see-through.
    const QRegion shape = RegionFromBitmap(background, kSeeThroughColour, 0);
    // The image is ARGB and filled with transparent first, so pixels outside the clip keep alpha 0
    // in the PNG.
    QImage shown(background.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.setClipRegion(shape);
    painter.drawImage(0, 0, background);
    painter.end();
    Save(shown, QString("mainwindow-%1").arg(program));
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage and 1 means the folder could not be made. Otherwise the
    // program returns 0, even if some saves failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: skin-gallery OUTPUT-FOLDER\n");
        return 2;
    }
    // Set before QApplication is built, since Qt picks its platform plugin then. This overrides
    // any platform chosen in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = QString::fromLocal8Bit(argv[1]);
    // The desktop object lives until main returns and is installed before any window is created.
    QuietDesktop desktop;
    SetDesktop(&desktop);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(g_out)) {
        std::fprintf(stderr, "skin-gallery: cannot make %s\n", argv[1]);
        return 1;
    }
    // Each pass sets the resource program and reloads the skin before drawing. Buttons, statics
    // and list and range controls are written only for "dravik". Message boxes, the background and
    // the list pictures are written for both programs.
    for (const QString program : {"dravik", "pellox"}) {
        SetResourceProgram(program);
        LoadSkin();
        if (program == "dravik") {
            WriteButtons();
            WriteStatics();
            WriteListAndRangeControls(Save);
        }
        WriteMessageBoxes(program);
        WriteMainBackground(program);
        // List pictures receive a widget, so SaveWindow is wrapped in a lambda here.
        // WriteListAndRangeControls takes Save directly.
        WriteListPictures(program, [](QWidget* w, const QString& name) { SaveWindow(w, name); });
    }
    std::printf("skin-gallery: %d pictures in %s\n", g_written, qPrintable(g_out));
    return 0;
}
