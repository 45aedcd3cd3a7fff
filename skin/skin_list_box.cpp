/*
 * A single-selection list of fixed-height rows over a tiled background. m_top is the first row
 * shown and m_selection the selected row, or -1. TextArea decides whether the scroll bar's width
 * is taken, and VisibleCount, MaxTop, EntryAt and painting all derive from it. The bar works in
 * hundredths of a row and reports back through WM_DROPDOWN_SCROLLPOS. Mouse and key choices go
 * through Choose, which scrolls to the row and sends LBN_SELCHANGE; SetCurSel changes the
 * selection without notifying.
 */
#include "skin/skin_list_box.h"

#include "platform/ui/control_messages.h"
#include "skin/drop_down_scroll_bar.h"
#include "skin/focus_mark.h"
#include "skin/skin_table.h"
#include "skin/sunken_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace {

const QColor kHighlight(224, 119, 43);
const QColor kText(30, 34, 46);
const QColor kDisabledText(130, 136, 150);

} // namespace

CSkinListBox::CSkinListBox(QWidget* parent) : CWnd(parent), m_tile(Skin().listboxBack) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_bar = new CDropDownScrollBar(this);
    m_bar->SetColours(Skin().lightBorder, Skin().darkBorder.darker(160));
    m_bar->SetTile(m_tile);
    m_bar->hide();
}

int CSkinListBox::AddString(const QString& text) {
    m_entries.push_back(text);
    // Every change to the row count calls UpdateScrollBar, so the bar's visibility and range and
    // m_top follow the content.
    UpdateScrollBar();
    update();
    return GetCount() - 1;
}

void CSkinListBox::ResetContent() {
    m_entries.clear();
    m_selection = -1;
    m_top = 0;
    UpdateScrollBar();
    update();
}

QString CSkinListBox::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[index] : QString();
}

int CSkinListBox::SetCurSel(int index) {
    // -1 clears the selection. Any other out-of-range index returns LB_ERR and leaves the
    // selection unchanged.
    if (index < -1 || index >= GetCount())
        return static_cast<int>(LB_ERR);
    m_selection = index;
    update();
    return index;
}

int CSkinListBox::VisibleCount() const {
    // Never 0, even when the area is shorter than one row.
    return std::max(1, TextArea().height() / kRowHeight);
}

int CSkinListBox::MaxTop() const {
    return std::max(0, GetCount() - VisibleCount());
}

void CSkinListBox::SetTopIndex(int index) {
    const int top = std::clamp(index, 0, MaxTop());
    if (top == m_top)
        return;
    m_top = top;
    m_bar->SetPosition(m_top * 100, false);
    update();
}

void CSkinListBox::EnsureVisible(int index) {
    if (index < 0 || index >= GetCount())
        return;
    // Scrolls as little as possible: a row above becomes the top row, and a row below becomes the
    // last visible one. With 5 visible, top 0 and index 7, the top becomes 3.
    if (index < m_top)
        SetTopIndex(index);
    else if (index >= m_top + VisibleCount())
        SetTopIndex(index - VisibleCount() + 1);
}

QRect CSkinListBox::TextArea() const {
    // The bar's width is taken from the right only when all rows together are taller than the
    // height inside the 1 px border.
    const int bar = GetCount() * kRowHeight > height() - 2 ? kBarWidth : 0;
    return rect().adjusted(1, 1, -1 - bar, -1);
}

int CSkinListBox::EntryAt(QPoint point) const {
    const QRect area = TextArea();
    if (!area.contains(point))
        return -1;
    // A point below the last row gives -1.
    const int index = m_top + (point.y() - area.top()) / kRowHeight;
    return index < GetCount() ? index : -1;
}

void CSkinListBox::UpdateScrollBar() {
    const bool needed = GetCount() > VisibleCount();
    m_bar->setVisible(needed);
    if (needed) {
        m_bar->setGeometry(width() - 1 - kBarWidth, 1, kBarWidth, height() - 2);
        m_bar->SetRange(GetCount() * 100, VisibleCount() * 100);
    }
    // After the row count or the height changes, m_top is pulled back so that the last page stays
    // full.
    m_top = std::min(m_top, MaxTop());
    m_bar->SetPosition(m_top * 100, false);
}

void CSkinListBox::Choose(int index) {
    // Out-of-range indices, such as EntryAt's -1 or a key on an empty list, do nothing and send no
    // notification.
    if (index < 0 || index >= GetCount())
        return;
    m_selection = index;
    EnsureVisible(index);
    update();
    NotifyParent(LBN_SELCHANGE);
}

LRESULT CSkinListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPDOWN_SCROLLPOS) {
        // wParam is in hundredths of a row, truncated: 350 gives row 3.
        m_top = std::clamp(static_cast<int>(wParam) / 100, 0, MaxTop());
        update();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CSkinListBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_tile.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawTiledPixmap(rect(), m_tile);
    const QRect area = TextArea();
    painter.setClipRect(area);
    painter.setFont(font());
    // Rows are drawn from m_top until one starts below the area; the last row may be cut off by
    // the clip.
    for (int i = m_top; i < GetCount(); ++i) {
        const QRect row(area.left(), area.top() + (i - m_top) * kRowHeight, area.width(),
                        kRowHeight);
        if (row.top() > area.bottom())
            break;
        const bool selected = i == m_selection;
        // The selected row is filled with the highlight, or with the disabled grey when the
        // control is disabled, and its text is white.
        if (selected)
            painter.fillRect(row, isEnabled() ? kHighlight : kDisabledText);
        painter.setPen(selected ? Qt::white : (isEnabled() ? kText : kDisabledText));
        painter.drawText(row.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                         m_entries[i]);
    }
    // The frame and the focus mark are drawn unclipped, over the rows.
    painter.setClipping(false);
    DrawFrame(painter, rect(), Skin().darkBorder.darker(160), Skin().lightBorder);
    DrawFocusMarkIfFocused(painter, this);
}

void CSkinListBox::resizeEvent(QResizeEvent*) {
    UpdateScrollBar();
}

void CSkinListBox::mousePressEvent(QMouseEvent* event) {
    SetFocus();
    if (event->button() == Qt::LeftButton)
        Choose(EntryAt(event->position().toPoint()));
}

void CSkinListBox::wheelEvent(QWheelEvent* event) {
    const int steps = m_wheel.Take(event->angleDelta().y());
    // m_wheel's Take turns the angle delta into whole steps; positive steps move the top row up.
    SetTopIndex(m_top - steps);
    event->accept();
}

void CSkinListBox::keyPressEvent(QKeyEvent* event) {
    const int last = GetCount() - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        // From no selection (-1), both Up and Down select row 0. On an empty list, both end in
        // Choose ignoring the index.
        Choose(std::max(0, m_selection - 1));
        break;
    case Qt::Key_Down:
        Choose(std::min(last, m_selection + 1));
        break;
    case Qt::Key_Home:
        Choose(0);
        break;
    case Qt::Key_End:
        Choose(last);
        break;
    default:
        CWnd::keyPressEvent(event);
    }
}
