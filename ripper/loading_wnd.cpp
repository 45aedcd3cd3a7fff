#include "ripper/loading_wnd.h"

#include "platform/ui/control_table.h"
#include "platform/ui/styles.h"
#include "skin/skin_font.h"
#include "skin/skin_label.h"
#include "skin/skinned_dialog_background.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
constexpr QSize kSize(320, 64);
}

CLoadingWnd::CLoadingWnd(CWnd* owner) : CDialog(owner), m_owner(owner) {
    setFont(SkinFont(12, false));
    setWindowTitle(QCoreApplication::translate("CLoadingWnd", "Loading"));
    ControlTable::Create(
        this, {Control<CSkinLabel>(IDC_TEXT, QCoreApplication::translate("CLoadingWnd", kText),
                                   QRect(0, 24, kSize.width(), 20), SS_CENTER)});
    setFixedSize(kSize);
    // The window only tells: it never takes the activation from the main window, so the
    // window manager has nothing to hand back when it goes (the main window would be left
    // without the keyboard otherwise).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

void CLoadingWnd::ShowOver() {
    if (m_owner)
        move(m_owner->geometry().center() - QPoint(kSize.width() / 2, kSize.height() / 2));
    show();
    raise();
    repaint();
    // Drawn now; what the user does meanwhile waits until the disc has been read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CLoadingWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSkinnedDialogBackground(this, painter);
}
