/*
 * The drop-down list of a CCstmComboBox, drawn by hand. It keeps the choice strings and three
 * indices: the selected row, the hot row under the pointer, and m_top, the first row shown. Rows
 * are RowHeight pixels high inside a one-pixel black frame, and both painting and ItemAt rely on
 * that offset. A left click selects the row, hides the drop-down and passes the index to the combo
 * box, while the wheel moves m_top within the full-page range.
 */
#include "skin/popup_list_ctrl.h"

#include "platform/ui/system_colors.h"
#include "skin/cstm_combo_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

CPopupListCtrl::CPopupListCtrl(QWidget* window, CCstmComboBox* combo,
                               const std::vector<std::string>& choices)
    : CWnd(window), m_combo(combo) {
    for (const std::string& choice : choices)
        m_choices.push_back(QString::fromStdString(choice));
    // The list takes no focus, so keyboard focus stays where it was. Mouse tracking lets the hot
    // row follow the pointer with no button held.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The combo box's font is used, so rows match its text and RowHeight depends on it.
    setFont(combo->font());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CPopupListCtrl::RowHeight() const {
    // The extra 3 px leave room for the grid line drawn along each row's bottom.
    return fontMetrics().height() + 3;
}

void CPopupListCtrl::SetCurSel(int index) {
    // −1 is accepted and clears the selection; any other out-of-range index is ignored.
    if (index < -1 || index >= static_cast<int>(m_choices.size()))
        return;
    m_selected = index;
    EnsureVisible(index);
    update();
}

int CPopupListCtrl::ItemAt(QPoint point) const {
    if (!rect().adjusted(1, 1, -1, -1).contains(point))
        return -1;
    // This skips the top frame pixel. With 16 px rows, m_top 2 and y 35, the row is 2 + 34 / 16 =
    // 4.
    const int index = m_top + (point.y() - 1) / RowHeight();
    return index < static_cast<int>(m_choices.size()) ? index : -1;
}

void CPopupListCtrl::EnsureVisible(int index) {
    const int perPage = std::max(1, (height() - 2) / RowHeight());
    if (index < 0)
        return;
    // If the row is above the view, it becomes the top row. If it is below, the list scrolls just
    // enough to make it the last full row: with 5 rows per page, top 0 and index 7, m_top becomes
    // 3.
    if (index < m_top)
        m_top = index;
    else if (index >= m_top + perPage)
        m_top = index - perPage + 1;
}

void CPopupListCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), GetSysColor(SysColor::Window));
    const int h = RowHeight();
    for (int i = m_top; i < static_cast<int>(m_choices.size()); ++i) {
        const QRect row(1, 1 + (i - m_top) * h, width() - 2, h);
        // Drawing stops at the first row that starts below the widget; the last row drawn may be
        // cut off.
        if (row.top() >= height())
            break;
        const bool selected = i == m_selected;
        if (selected)
            painter.fillRect(row, GetSysColor(SysColor::Highlight));
        else if (i == m_hot)
            painter.fillRect(row, QColor(229, 243, 255));
        painter.setPen(QColor(226, 226, 226)); // grid line
        painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
        painter.setPen(selected     ? GetSysColor(SysColor::HighlightText)
                       : i == m_hot ? GetSysColor(SysColor::HotLight)
                                    : GetSysColor(SysColor::WindowText));
        painter.drawText(row.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_choices[static_cast<size_t>(i)]);
    }
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CPopupListCtrl::mousePressEvent(QMouseEvent* event) {
    const int index = ItemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0)
        return;
    SetCurSel(index);
    // The drop-down is hidden before the combo box hears of the choice.
    m_combo->ShowDropDown(false);
    m_combo->OnPopupSelection(index);
}

void CPopupListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int index = ItemAt(event->position().toPoint());
    if (index != m_hot) {
        m_hot = index;
        update();
    }
}

void CPopupListCtrl::wheelEvent(QWheelEvent* event) {
    const int perPage = std::max(1, (height() - 2) / RowHeight());
    const int last = std::max(0, static_cast<int>(m_choices.size()) - perPage);
    // m_top moves back by whatever m_wheel.Take returns for the angle delta. It is then kept
    // between 0 and the start of the last full page: 20 choices at 8 rows per page allow 0..12.
    m_top = std::clamp(m_top - m_wheel.Take(event->angleDelta().y()), 0, last);
    update();
}
