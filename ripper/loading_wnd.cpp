#include "ripper/loading_wnd.h"

#include "platform/ui/control_table.h"
#include "platform/ui/styles.h"
#include "platform/ui/window_system.h"
#include "skin/skin_font.h"
#include "skin/skin_label.h"
#include "skin/skinned_dialog_background.h"

#include <QPainter>

namespace {
constexpr QSize kSize(320, 64);
}

CLoadingWnd::CLoadingWnd(CWnd* owner) : CDialog(owner), m_owner(owner) {
    setFont(SkinFont(12, false));
    setWindowTitle("Loading");
    ControlTable::Create(this, {Control<CSkinLabel>(IDC_TEXT, kText, QRect(0, 24, kSize.width(),
                                                                          20),
                                                    SS_CENTER)});
    setFixedSize(kSize);
    setWindowModality(Qt::WindowModal);
}

void CLoadingWnd::ShowOver() {
    if (m_owner)
        move(m_owner->geometry().center() - QPoint(kSize.width() / 2, kSize.height() / 2));
    show();
    raise();
    repaint();
    PumpMessages();
}

void CLoadingWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSkinnedDialogBackground(this, painter);
}
