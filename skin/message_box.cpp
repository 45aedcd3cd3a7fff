/*
 * A skinned modal message box whose controls and sizes come from one of two MessageBoxLayout
 * tables, chosen by the program whose resources are loaded. The kind value is split in two. Bits
 * 4–7 pick the kind word and icon through KindOf and KindIcon, and the low four bits pick one or
 * two buttons and whether they read OK/Cancel or Yes/No. Prepare runs once, guarded by m_prepared:
 * it fills in texts, sizes the box from the text's lines, centres it and places the controls.
 * Every way of closing goes through Finish, which stores the result before ending the dialog.
 */
#include "skin/message_box.h"

#include "platform/ui/control_table.h"
#include "platform/ui/resources.h"
#include "skin/icon_static.h"
#include "skin/skin_button.h"
#include "skin/skin_font.h"
#include "skin/skin_label.h"
#include "skin/skinned_dialog_background.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <array>

namespace {

struct Kind {
    // The untranslated source word, translated when Prepare shows it; icon is a resource id from
    // 129 to 132.
    const char* word;
    int icon;
};

// Captions the programs give their boxes; translated with the kind words.
[[maybe_unused]] constexpr const char* kCaptionWords[] = {
    QT_TRANSLATE_NOOP("CMessageBoxDlg", "Query"),
    QT_TRANSLATE_NOOP("CMessageBoxDlg", "Successful")};

Kind KindOf(int kind) {
    // Only the icon bits are tested. For 0x24 (Yes/No with a question icon) the masked value is
    // 0x20, which gives "Question" and icon 130. Information's 0x40, and any other value, falls to
    // the default.
    switch (kind & 0xF0) {
    case MB_ICONERROR:
        return {QT_TRANSLATE_NOOP("CMessageBoxDlg", "Error"), 131};
    case MB_ICONWARNING:
        return {QT_TRANSLATE_NOOP("CMessageBoxDlg", "Warning"), 129};
    case MB_ICONQUESTION:
        return {QT_TRANSLATE_NOOP("CMessageBoxDlg", "Question"), 130};
    default:
        return {QT_TRANSLATE_NOOP("CMessageBoxDlg", "Information"), 132};
    }
}

// The four icons are loaded by the first box and kept for the process.
const QPixmap& KindIcon(int id) {
    static std::array<QPixmap, 4> icons;
    static bool loaded = false;
    if (!loaded) {
        for (int i = 0; i < 4; ++i)
            icons[i] = LoadIcon(129 + i);
        loaded = true;
    }
    // The id must be 129..132. KindOf returns only those.
    return icons[id - 129];
}

} // namespace

const MessageBoxLayout& MessageBoxLayout::Ripper() {
    static const MessageBoxLayout layout{1051, 1053, 1054, 1052, 10, 120, 60};
    return layout;
}

const MessageBoxLayout& MessageBoxLayout::Converter() {
    static const MessageBoxLayout layout{1003, 1002, 1001, 1004, 2, 128, 52};
    return layout;
}

const MessageBoxLayout& MessageBoxLayout::Current() {
    // Any resource program other than the converter's name gets the ripper layout.
    return ResourceProgram() == "pellox" ? Converter() : Ripper();
}

CMessageBoxDlg::CMessageBoxDlg(QWidget* owner, const QString& text, const QString& caption,
                               int kind, const MessageBoxLayout& layout)
    : CDialog(owner), m_text(text), m_caption(caption), m_kind(kind), m_layout(layout) {
    // The geometry and button texts given here are placeholders; Prepare and PlaceControls set the
    // real ones.
    ControlTable::Create(this,
                         {
                             Control<CSkinLabel>(m_layout.captionId, {}, QRect(4, 5, 120, 16)),
                             Control<CSkinLabel>(m_layout.messageId, {}, QRect(36, 50, 10, 10)),
                             Control<CIconStatic>(m_layout.iconId, {}, QRect(4, 36, 32, 32)),
                             Control<CSkinButton>(kFirstButton, "OK", QRect(0, 0, 70, 20)),
                             Control<CSkinButton>(kSecondButton, "Cancel", QRect(0, 0, 70, 20)),
                             Control<CSkinButton>(m_layout.closeId, {}, QRect(0, 5, 18, 18)),
                         });
    SetDragMode(DragMode::Anywhere);
}

const MessageMap* CMessageBoxDlg::GetMessageMap() const {
    // The close button is left out because its id varies by layout; DefWindowProc handles it.
    static const MessageMap map(nullptr,
                                {
                                    OnCommand(kFirstButton, &CMessageBoxDlg::OnFirstButton),
                                    OnCommand(kSecondButton, &CMessageBoxDlg::OnSecondButton),
                                });
    return &map;
}

bool CMessageBoxDlg::HasTwoButtons() const {
    const int buttons = m_kind & 0x0F;
    // MB_OK, and any other low-nibble value, shows a single button.
    return buttons == MB_YESNO || buttons == MB_OKCANCEL;
}

void CMessageBoxDlg::OnInitDialog() {
    Prepare();
}

void CMessageBoxDlg::Prepare() {
    if (m_prepared)
        return;
    m_prepared = true;
    auto* close = Item<CSkinButton>(m_layout.closeId);
    close->SetBitmaps(149, kSeeThroughColour, 150, kSeeThroughColour);
    close->SetTransparent(false);
    close->SetDrawBorder(false, false);

    const Kind kind = KindOf(m_kind);
    Item<CIconStatic>(m_layout.iconId)->SetIcon(KindIcon(kind.icon));
    auto* caption = Item<CSkinLabel>(m_layout.captionId);
    // A caption that is one of the box's own words ("Warning", "Query") shows in the user's
    // language; any other caption is shown as given.
    caption->SetWindowText(QCoreApplication::translate("CMessageBoxDlg", kind.word));
    // QCoreApplication::translate returns the source text when it has no translation, so a caption
    // outside the catalogue is shown unchanged.
    if (!m_caption.isEmpty())
        caption->SetWindowText(
            QCoreApplication::translate("CMessageBoxDlg", m_caption.toUtf8().constData()));

    auto* first = Item<CSkinButton>(kFirstButton);
    auto* second = Item<CSkinButton>(kSecondButton);
    first->SetWindowText(IsYesNo() ? QCoreApplication::translate("CMessageBoxDlg", "Yes")
                                   : QCoreApplication::translate("CMessageBoxDlg", "OK"));
    second->SetWindowText(IsYesNo() ? QCoreApplication::translate("CMessageBoxDlg", "No")
                                    : QCoreApplication::translate("CMessageBoxDlg", "Cancel"));
    second->setVisible(HasTwoButtons());

    auto* message = Item<CSkinLabel>(m_layout.messageId);
    message->SetWindowText(m_text);

    const QFontMetrics metrics(SkinFont(12, true));
    int w = 0, h = 0;
    // w follows the widest line plus 10 px, and h adds one line height plus a pixel for each line.
    // For lines of 100 and 95 px, the first sets w to 110 and the second does not change it.
    for (const QString& line : m_text.split('\n')) {
        const int cx = metrics.horizontalAdvance(line);
        if (w < cx)
            w = cx + 10;
        h += metrics.height() + 1;
    }
    // With the ripper layout, w = 110 is under 120 and gives 180; w = 200 gives 260.
    const int width = w >= m_layout.wideFrom ? w + m_layout.wideExtra : 180;
    resize(width, h + 102);

    QWidget* owner = parentWidget();
    // The box is centred over the owner when one is showing, and over the primary screen
    // otherwise.
    const QRect area = owner && owner->isVisible()
                           ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size())
                           : QGuiApplication::primaryScreen()->geometry();
    move(area.center() - QPoint(width / 2, (h + 102) / 2));

    PlaceControls(w + m_layout.labelExtraWidth, h + 2);
    // The result is reset to Cancel, so a box ended without pressing a button reports Cancel.
    m_result = IDCANCEL;
    update();
}

void CMessageBoxDlg::PlaceControls(int labelWidth, int labelHeight) {
    const int width = this->width();
    const int h = labelHeight - 2;
    // The icon's top is (h + 70) / 2, so it moves down as the text grows taller.
    Item<CIconStatic>(m_layout.iconId)->setGeometry(4, (h + 70) / 2, 32, 32);
    Item<CSkinLabel>(m_layout.messageId)->setGeometry(36, 50, labelWidth, labelHeight);
    Item<CSkinButton>(m_layout.closeId)->setGeometry(width - 32, 5, 18, 18);
    Item<CSkinLabel>(m_layout.captionId)->setGeometry(4, 5, 120, 16);
    if (HasTwoButtons()) {
        // Two 70 px buttons sit 4 px apart, centred on the middle of the box.
        Item<CSkinButton>(kFirstButton)->setGeometry(width / 2 - 72, h + 62, 70, 20);
        Item<CSkinButton>(kSecondButton)->setGeometry(width / 2 + 2, h + 62, 70, 20);
    } else {
        Item<CSkinButton>(kFirstButton)->setGeometry(width / 2 - 35, h + 62, 70, 20);
    }
}

void CMessageBoxDlg::Finish(int result) {
    m_result = result;
    EndDialog(result);
}

void CMessageBoxDlg::OnFirstButton() {
    // Enter, through OnOK, ends up here too.
    Finish(IsYesNo() ? IDYES : IDOK);
}

void CMessageBoxDlg::OnSecondButton() {
    // This is reached by Escape and by the close button, so both give IDNO for a Yes/No box.
    Finish(IsYesNo() ? IDNO : IDCANCEL);
}

void CMessageBoxDlg::OnOK() {
    OnFirstButton();
}

void CMessageBoxDlg::OnCancel() {
    OnSecondButton();
}

LRESULT CMessageBoxDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The close button's id differs between the programs, so it is not in the table.
    if (message == WM_COMMAND && LOWORD(wParam) == m_layout.closeId &&
        HIWORD(wParam) == BN_CLICKED) {
        OnSecondButton();
        return 0;
    }
    // Closed by any other way than its buttons, Enter or Escape: Cancel.
    if (message == WM_CLOSE) {
        // Unlike Escape and the close button, this gives IDCANCEL even for a Yes/No box.
        Finish(IDCANCEL);
        return 0;
    }
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void CMessageBoxDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSkinnedDialogBackground(this, painter);
}

int ShowMessageBox(const QString& text, const QString& caption, int kind) {
    // The layout is left at its default, MessageBoxLayout::Current.
    CMessageBoxDlg box(CWnd::GetMainWnd(), text, caption, kind);
    return box.DoModal();
}
