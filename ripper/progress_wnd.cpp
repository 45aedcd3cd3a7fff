/*
 * Runs the skinned progress dialog for a rip over the main window. Open sets the operation text,
 * resets the bar and figures, centres the dialog over its owner, disables the owner's enabled
 * direct child controls and shows the dialog. Update moves the bar and figures. Close hides the
 * dialog and enables again only the controls it disabled. Cancel asks before sending
 * WM_RIPPER_CANCEL to the owner; a close request sends it without asking. Each use of m_owner is
 * guarded, so the dialog also runs without one.
 */
#include "ripper/progress_wnd.h"

#include "platform/translate.h"

#include "platform/ui/control_table.h"
#include "platform/ui/resources.h"
#include "platform/ui/styles.h"
#include "ripper/ripper_prompts.h"
#include "skin/region_from_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_font.h"
#include "skin/skin_progress_bar.h"
#include "skin/transparent_static.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace {

using P = CProgressWnd;

// The progress area and the line span the width less 23 pixels on each side; the cancel button is
// centred at (width - 75) / 2.
std::vector<ControlEntry> ProgressControls() {
    const int width = P::kSize.width();
    return {
        Control<CTransparentStatic>(P::IDC_OPERATION, {}, QRect(70, 20, 280, 20),
                                    SS_LEFT | SS_CENTERIMAGE),
        Control<CTransparentStatic>(P::IDC_FIGURES, {}, QRect(70, 35, 280, 20),
                                    SS_LEFT | SS_CENTERIMAGE),
        Control<CWnd>(P::IDC_PROGRESS_AREA, {}, QRect(23, 53, width - 46, 16), 0, false),
        Control<CWnd>(P::IDC_LINE, {}, QRect(23, 75, width - 46, 1), 0, false),
        Control<CSkinButton>(P::IDC_CANCEL, {}, QRect((width - 75) / 2, 80, 75, 24)),
        Control<CSkinButton>(P::IDC_MINIMIZE, {}, QRect(width - 28, 2, 18, 18)),
    };
}

} // namespace

CProgressWnd::CProgressWnd(CWnd* owner, IRipperPrompts& prompts)
    : CDialog(owner), m_owner(owner), m_prompts(prompts) {
    setFont(SkinFont(12, false));
    setWindowTitle(QCoreApplication::translate("CProgressWnd", "Converting"));
    ControlTable::Create(this, ProgressControls());
    SetDragMode(DragMode::Anywhere);
    setFixedSize(kSize);
    m_background = ShapeWindow(*this, LoadBitmapImage(kBackgroundBitmap));
    SkinButtons();
    // A range of 100 matches the 0 to 100 bar positions of ProgressFigures. The bar draws into the
    // IDC_PROGRESS_AREA placeholder.
    m_bar = new CSkinProgressBar(GetDlgItem(IDC_PROGRESS_AREA), 100, kBarBitmap);
}

// The main window takes no input while the progress window stands over it. Its controls are
// disabled rather than the window blocked by a modal one: the window system drops the close
// request of a blocked window, and the main window must ask whether to cancel.
void CProgressWnd::DisableOwnerControls() {
    // A non-empty list means the controls are already disabled, so a second Open does not record
    // them twice.
    if (!m_owner || !m_disabled.empty())
        return;
    for (QWidget* control : m_owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Windows and controls that were already disabled are skipped, so enabling later turns on
        // only what this dialog turned off.
        if (control->isWindow() || !control->isEnabled())
            continue;
        control->setEnabled(false);
        m_disabled.emplace_back(control);
    }
}

void CProgressWnd::EnableOwnerControls() {
    // A QPointer becomes null when its control is deleted in the meantime.
    for (const QPointer<QWidget>& control : m_disabled) {
        if (control)
            control->setEnabled(true);
    }
    m_disabled.clear();
}

void CProgressWnd::SkinButtons() {
    auto* cancel = Item<CSkinButton>(IDC_CANCEL);
    cancel->SetBitmaps(183, kSeeThroughColour, 184, kSeeThroughColour);
    cancel->SetDrawBorder(false);
    cancel->SetBtnCursor(QCursor(Qt::PointingHandCursor));
    auto* minimize = Item<CSkinButton>(IDC_MINIMIZE);
    minimize->SetIcons(151, 152);
    minimize->SetTransparent(false);
    minimize->SetDrawBorder(false);
    minimize->SetBtnCursor(QCursor(Qt::PointingHandCursor));
}

const MessageMap* CProgressWnd::GetMessageMap() const {
    // Built once and shared by every instance.
    static const MessageMap map(nullptr, {
                                             OnCommand(IDC_CANCEL, &P::OnCancelButton),
                                             OnCommand(IDC_MINIMIZE, &P::OnMinimizeButton),
                                         });
    return &map;
}

void CProgressWnd::Open(const std::string& operation) {
    Item<CWnd>(IDC_OPERATION)->SetWindowText(QString::fromStdString(operation));
    Item<CWnd>(IDC_FIGURES)->SetWindowText({});
    m_bar->SetPos(0, true);
    CentreOverOwner();
    DisableOwnerControls();
    show();
    raise();
}

void CProgressWnd::Update(int barPosition, const std::string& figures) {
    m_bar->SetPos(barPosition, true);
    Item<CWnd>(IDC_FIGURES)->SetWindowText(QString::fromStdString(figures));
}

void CProgressWnd::Close() {
    hide();
    EnableOwnerControls();
    if (m_owner)
        m_owner->show();
}

void CProgressWnd::CentreOverOwner() {
    if (!m_owner)
        return;
    const QRect owner = m_owner->geometry();
    // Offsetting by half the dialog's size makes the two centres coincide.
    move(owner.center() - QPoint(kSize.width() / 2, kSize.height() / 2));
}

void CProgressWnd::OnCancelButton() {
    // Only a yes, and only with an owner, sends the cancel.
    if (m_prompts.AskYesNo(Translate("CProgressWnd", "Are you sure to cancel ripping?"), "Query",
                           MessageKind::Question) &&
        m_owner)
        m_owner->SendMessage(WM_RIPPER_CANCEL);
}

// The progress window belongs to the main window and goes with it.
void CProgressWnd::OnMinimizeButton() {
    if (m_owner)
        m_owner->showMinimized();
}

// A close request cancels at once, without asking.
LRESULT CProgressWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CLOSE is consumed here, so the dialog never closes itself; the owner receives the cancel
    // instead.
    if (message == WM_CLOSE) {
        if (m_owner)
            m_owner->SendMessage(WM_RIPPER_CANCEL);
        return 0;
    }
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void CProgressWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without a loaded background the palette's window colour fills the dialog.
    if (m_background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(0, 0, m_background);
    // The etched line between the bar and the button.
    const QRect line = GetDlgItem(IDC_LINE)->geometry();
    // A dark line with a white one a pixel below it gives the etched look at the top of the
    // IDC_LINE area.
    painter.setPen(QColor(0x9a, 0xa3, 0xb5));
    painter.drawLine(line.left(), line.top(), line.right(), line.top());
    painter.setPen(Qt::white);
    painter.drawLine(line.left(), line.top() + 1, line.right(), line.top() + 1);
}

// The window manager's close button is a close request too.
void CProgressWnd::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open. Resending the request as WM_CLOSE takes it through
    // DefWindowProc's cancel path.
    event->ignore();
    SendMessage(WM_CLOSE);
}
