#include "ripper/about_dlg.h"

#include "platform/ui/control_table.h"
#include "platform/ui/resources.h"
#include "platform/version_notice.h"
#include "ripper/version_text.h"
#include "skin/skin_button.h"
#include "skin/skin_font.h"
#include "skin/skin_label.h"
#include "skin/skinned_dialog_background.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

constexpr QSize kSize(440, 280);

// QT_TRANSLATE_NOOP only marks these strings for extraction; AboutText translates them when it
// builds the text, so the context there must stay "CAboutDlg". The first two entries are one item
// split over two lines.
const char* const kLibraries[] = {
    QT_TRANSLATE_NOOP("CAboutDlg", "FFmpeg libraries (libavcodec, libavformat, libavutil,"),
    QT_TRANSLATE_NOOP("CAboutDlg",
                      "  libswscale, libswresample): GPL 2 or later, as Debian builds them"),
    QT_TRANSLATE_NOOP("CAboutDlg", "libdvdread: GPL 2 or later"),
    QT_TRANSLATE_NOOP("CAboutDlg", "libjpeg-turbo: IJG licence and modified BSD licence"),
    QT_TRANSLATE_NOOP("CAboutDlg", "Qt 6: LGPL 3"),
    QT_TRANSLATE_NOOP("CAboutDlg", "SDL 2: zlib licence"),
};

} // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : CDialog(owner) {
    setFont(SkinFont(12, false));
    setWindowTitle(QCoreApplication::translate("CAboutDlg", "About Quarnel"));
    ControlTable::Create(
        this,
        {
            Control<CSkinLabel>(IDC_CAPTION,
                                QCoreApplication::translate("CAboutDlg", "About Quarnel"),
                                QRect(4, 5, 200, 16)),
            Control<CSkinLabel>(IDC_TEXT, {}, QRect(20, 44, kSize.width() - 40, 190)),
            Control<CSkinButton>(IDOK, QCoreApplication::translate("CAboutDlg", "OK"),
                                 QRect((kSize.width() - 70) / 2, kSize.height() - 36, 70, 20)),
            Control<CSkinButton>(IDC_CLOSE, {}, QRect(kSize.width() - 32, 5, 18, 18)),
        });
    // Longer than a control table's text may be.
    GetDlgItem(IDC_TEXT)->SetWindowText(AboutText());
    setFixedSize(kSize);
    SetDragMode(DragMode::Anywhere);
}

QString CAboutDlg::AboutText() {
    QString text =
        QCoreApplication::translate("CAboutDlg", "dravik: DVD-Video into PSP movies") + "\n" +
        QString::fromStdString(VersionLabelText(std::nullopt)) + "\n" +
        QCoreApplication::translate("CAboutDlg", "Copyright 2026 the dravik developers; licence %1")
            .arg(kProjectLicence) +
        "\n\n" + QCoreApplication::translate("CAboutDlg", "Built on:") + "\n";
    for (const char* line : kLibraries)
        text += QCoreApplication::translate("CAboutDlg", line) + "\n";
    // Removes the newline left after the last library line.
    return text.trimmed();
}

void CAboutDlg::OnInitDialog() {
    auto* close = Item<CSkinButton>(IDC_CLOSE);
    close->SetBitmaps(149, kSeeThroughColour, 150, kSeeThroughColour);
    close->SetTransparent(false);
    close->SetDrawBorder(false, false);
    // The window is centred on the owner's geometry. For example, an owner centred at (600, 400)
    // puts the 440 x 280 window's top-left corner at (380, 260).
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - QPoint(kSize.width() / 2, kSize.height() / 2));
}

const MessageMap* CAboutDlg::GetMessageMap() const {
    static const MessageMap map(nullptr, {
                                             OnCommand(IDOK, &CAboutDlg::OnCloseButton),
                                             OnCommand(IDC_CLOSE, &CAboutDlg::OnCloseButton),
                                         });
    return &map;
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSkinnedDialogBackground(this, painter);
}
