/*
 * Runs one in-place choice edit over a list cell. The constructor places the box on the cell,
 * builds the popup list, selects the session's preselected choice and opens the drop-down at once.
 * Picks from arrow keys, Enter or the popup go into the session, and Escape cancels it. Finish
 * ends the edit on focus loss or after Enter or Escape: it hands the session's result to the
 * callback once and schedules deletion. Dismiss ends the edit without handing anything back.
 */
#include "skin/cstm_combo_box.h"

#include "platform/ui/virtual_keys.h"
#include "skin/popup_list_ctrl.h"
#include "skin/skin_table.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

CCstmComboBox::CCstmComboBox(QWidget* list, int id, const QRect& cell,
                             std::vector<std::string> choices, const std::string& cellText,
                             EndOfEdit done)
    : CWnd(list, id), m_session(std::move(choices), cellText), m_done(std::move(done)),
      m_list(list) {
    setFont(list->font());
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(cell);
    // The popup's parent is the list's top-level window, not this box, so it can hang below the
    // cell outside the list. Because it is not this box's child, deleting the box does not delete
    // it, and the destructor deletes it itself.
    m_popup = new CPopupListCtrl(list->window(), this, m_session.Choices());
    m_popup->SetCurSel(m_session.Selected());
    show();
    SetFocus();
    ShowDropDown(true);
}

CCstmComboBox::~CCstmComboBox() {
    delete m_popup.data();
}

bool CCstmComboBox::IsDroppedDown() const {
    return m_popup && m_popup->isVisible();
}

// The list opens below the cell, as wide as it, 80 pixels high.
void CCstmComboBox::ShowDropDown(bool show) {
    if (!m_popup)
        return;
    if (!show) {
        m_popup->hide();
        return;
    }
    // Maps the box's bottom-left corner into window coordinates, the popup's parent space. For
    // example, a box at (40, 100) in the window with a height of 18 puts the popup's top at y 118.
    const QPoint below = mapTo(window(), QPoint(0, height()));
    m_popup->setGeometry(below.x(), below.y(), width(), kDropDownHeight);
    m_popup->EnsureVisible(m_popup->GetCurSel());
    m_popup->raise();
    m_popup->show();
}

void CCstmComboBox::OnPopupSelection(int index) {
    m_session.Pick(index);
    update();
}

void CCstmComboBox::Dismiss() {
    m_finished = true;
    // Setting the flag and clearing the callback before hide() means a focus-out caused by hiding
    // stops at Finish's early return, so nothing is handed back.
    m_done = nullptr;
    hide();
    if (m_popup)
        m_popup->hide();
    deleteLater();
}

void CCstmComboBox::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    if (m_popup)
        m_popup->hide();
    hide();
    // The callback is moved out and cleared before it runs, so it is called only once even if it
    // leads back into this object.
    EndOfEdit done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(m_session.Result());
    deleteLater();
}

void CCstmComboBox::GiveFocusBack() {
    if (auto* list = dynamic_cast<CWnd*>(m_list.data()))
        list->SetFocus();
    // Where the window system moved no focus (an inactive window), the editor ends anyway.
    Finish();
}

bool CCstmComboBox::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->hwnd != this)
        return false;
    if (msg->wParam == VK_ESCAPE) {
        m_session.Cancel();
        GiveFocusBack();
        return true;
    }
    if (msg->wParam == VK_RETURN) {
        if (m_popup && m_popup->GetCurSel() >= 0)
            OnPopupSelection(m_popup->GetCurSel());
        GiveFocusBack();
        return true;
    }
    return false;
}

void CCstmComboBox::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(m_session.Choices().size());
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (count == 0 || !m_popup)
            return;
        const int current = m_popup->GetCurSel();
        // Steps are clamped. From no selection (-1), both Up and Down go to 0. On the last of 5
        // choices, Down stays on 4.
        const int next = event->key() == Qt::Key_Up ? std::max(0, current - 1)
                                                    : std::min(count - 1, current + 1);
        m_popup->SetCurSel(next);
        OnPopupSelection(next);
        return;
    }
    case Qt::Key_F4:
        ShowDropDown(!IsDroppedDown());
        return;
    default:
        return;
    }
}

void CCstmComboBox::mousePressEvent(QMouseEvent*) {
    ShowDropDown(!IsDroppedDown());
}

void CCstmComboBox::focusOutEvent(QFocusEvent* event) {
    CWnd::focusOutEvent(event);
    Finish();
}

void CCstmComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(face.adjusted(0, 0, -1, -1));
    const int selected = m_session.Selected();
    if (selected >= 0) {
        // The edit part: the client less 20 pixels on the right and 1 at top and bottom.
        const QRect edit = face.adjusted(3, 1, -20, -1);
        painter.fillRect(edit.adjusted(-1, 1, 0, -1), QColor(49, 106, 197));
        painter.setPen(Qt::white);
        painter.drawText(edit, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(m_session.Choices()[selected]));
    }
    const QPixmap& arrow = Skin().comboArrow;
    // The arrow button is a 17-pixel column at the right edge, one pixel in from the top and
    // bottom, and the arrow pixmap is centred in it.
    const QRect button(face.right() - 17, face.top() + 1, 17, face.height() - 2);
    if (!arrow.isNull())
        painter.drawPixmap(button.left() + (button.width() - arrow.width()) / 2,
                           button.top() + (button.height() - arrow.height()) / 2, arrow);
}
