/*
 * Holds the scroll, selection and geometry logic shared by the skinned report lists, while the
 * derived list supplies the rows and draws them. Vertical scrolling counts whole rows from m_top
 * and horizontal scrolling counts pixels in m_xOffset. Every scroll move ends in ScrollTo, which
 * clamps the position, lets the derived list close editors through BeforeScroll, and then pushes
 * the new position to the header and both bars. AttachScrollBars must run after the columns exist,
 * because the header copies them. The bars live in the list's parent, so moves and resizes place
 * them again.
 */
#include "skin/skin_list_view.h"

#include "skin/focus_mark.h"
#include "skin/list_scroll_bar.h"
#include "skin/skin_header.h"

#include <QKeyEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>

CSkinListView::CSkinListView(QWidget* parent, int id) : CWnd(parent, id) {
    // The list repaints its whole dirty rectangle from the page picture, so Qt need not clear it
    // first.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinListView::~CSkinListView() {
    // The bars stand in the parent but live as long as the list.
    delete m_vertBar.data();
    delete m_horzBar.data();
}

int CSkinListView::InsertColumn(int index, const QString& title, unsigned format, int width) {
    // An out-of-range index appends, and the returned index tells the caller where the column
    // went.
    if (index < 0 || index > GetColumnCount())
        index = GetColumnCount();
    m_columns.insert(m_columns.begin() + index, Column{title, format, std::max(0, width)});
    if (m_header)
        m_header->InsertColumn(index, title, width);
    update();
    return index;
}

int CSkinListView::GetTotalColumnWidth() const {
    int total = 0;
    for (const Column& column : m_columns)
        total += column.width;
    return total;
}

void CSkinListView::SetSelectedRow(int row) {
    // A bad row clears the selection instead of failing: with 10 rows, row 10 gives -1. No
    // notification is sent.
    if (row < -1 || row >= GetItemCount())
        row = -1;
    if (row == m_selected)
        return;
    m_selected = row;
    update();
}

int CSkinListView::GetCountPerPage() const {
    // A partly visible bottom row is not counted: an area 100 high with 16-pixel rows gives 6. The
    // result is at least 1.
    return m_rowHeight > 0 ? std::max(1, RowsArea().height() / m_rowHeight) : 1;
}

void CSkinListView::EnsureVisible(int row) {
    if (row < 0 || row >= GetItemCount())
        return;
    if (row < m_top)
        ScrollTo(row, m_xOffset);
    else if (row >= m_top + GetCountPerPage())
        ScrollTo(row - GetCountPerPage() + 1, m_xOffset);
}

void CSkinListView::EnsureColumnVisible(int column) {
    if (column < 0 || column >= GetColumnCount())
        return;
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += m_columns[static_cast<size_t>(c)].width;
    const int right = left + m_columns[static_cast<size_t>(column)].width;
    const int visible = RowsArea().width();
    if (left < m_xOffset)
        ScrollTo(m_top, left);
    else if (right > m_xOffset + visible)
        ScrollTo(m_top, std::min(left, right - visible));
}

QRect CSkinListView::RowsArea() const {
    // The rows start below the header once it exists.
    const int top = m_header ? CSkinHeader::kHeight : 0;
    return QRect(0, top, width(), std::max(0, height() - top));
}

QRect CSkinListView::GetRowRect(int row) const {
    const QRect area = RowsArea();
    // The width reaches at least the view's right edge, so a row's background covers the view even
    // when the columns are narrower. Rows above m_top get negative tops.
    return QRect(-m_xOffset, area.top() + (row - m_top) * m_rowHeight,
                 std::max(GetTotalColumnWidth(), area.width() + m_xOffset), m_rowHeight);
}

QRect CSkinListView::GetCellRect(int row, int column) const {
    if (column < 0 || column >= GetColumnCount())
        return {};
    int left = -m_xOffset;
    for (int c = 0; c < column; ++c)
        left += m_columns[static_cast<size_t>(c)].width;
    const QRect rowRect = GetRowRect(row);
    return QRect(left, rowRect.top(), m_columns[static_cast<size_t>(column)].width, m_rowHeight);
}

int CSkinListView::RowAt(QPoint point) const {
    const QRect area = RowsArea();
    if (!area.contains(point) || m_rowHeight <= 0)
        return -1;
    // The division picks the row under the point, and points below the last row give -1.
    const int row = m_top + (point.y() - area.top()) / m_rowHeight;
    return row < GetItemCount() ? row : -1;
}

int CSkinListView::ColumnAt(QPoint point) const {
    // Only x matters here, and each column covers a half-open span, so a point on a shared edge
    // belongs to the right-hand column.
    int left = -m_xOffset;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int right = left + m_columns[static_cast<size_t>(c)].width;
        if (point.x() >= left && point.x() < right)
            return c;
        left = right;
    }
    return -1;
}

void CSkinListView::AttachScrollBars() {
    // Both guards keep repeated calls from making a second header or second bars; the bars are
    // made only when the list has a parent.
    if (!m_header) {
        m_header = new CSkinHeader(this);
        for (const Column& column : m_columns)
            m_header->InsertColumn(m_header->GetItemCount(), column.title, column.width);
        m_header->setGeometry(0, 0, width(), CSkinHeader::kHeight);
        m_header->show();
    }
    if (!m_vertBar && parentWidget()) {
        m_vertBar = new CListScrollBar(parentWidget(), ScrollAxis::Vertical, this);
        m_horzBar = new CListScrollBar(parentWidget(), ScrollAxis::Horizontal, this);
    }
    PlaceBars();
}

void CSkinListView::PlaceBars() {
    if (m_header)
        m_header->setGeometry(0, 0, width(), CSkinHeader::kHeight);
    // Bars are placed from the list's geometry in the parent's coordinates, which is why moveEvent
    // calls this too.
    if (m_vertBar)
        m_vertBar->PlaceBeside(geometry());
    if (m_horzBar)
        m_horzBar->PlaceBeside(geometry());
}

void CSkinListView::UpdateBars() {
    // The header scrolls sideways with the rows.
    if (m_header)
        m_header->SetScrollOffset(m_xOffset);
    if (m_vertBar)
        m_vertBar->Update();
    if (m_horzBar)
        m_horzBar->Update();
}

int CSkinListView::GetScrollPos(ScrollAxis axis) const {
    return axis == ScrollAxis::Vertical ? m_top : m_xOffset;
}

int CSkinListView::GetScrollLimit(ScrollAxis axis) const {
    // With 20 rows and 6 per page, the top can reach 14; horizontally, 785 pixels of columns in a
    // 400-pixel view give 385.
    if (axis == ScrollAxis::Vertical)
        return std::max(0, GetItemCount() - GetCountPerPage());
    return std::max(0, GetTotalColumnWidth() - RowsArea().width());
}

void CSkinListView::ScrollLine(ScrollAxis axis, int direction) {
    constexpr int kPixelsPerLine = 8;
    if (axis == ScrollAxis::Vertical)
        ScrollTo(m_top + direction, m_xOffset);
    else
        ScrollTo(m_top, m_xOffset + direction * kPixelsPerLine);
}

void CSkinListView::ScrollPage(ScrollAxis axis, int direction) {
    if (axis == ScrollAxis::Vertical)
        ScrollTo(m_top + direction * GetCountPerPage(), m_xOffset);
    else
        ScrollTo(m_top, m_xOffset + direction * RowsArea().width());
}

void CSkinListView::ScrollBy(int dx, int dy) {
    // Pixels become whole rows by truncation: dy 40 with 16-pixel rows moves 2 rows, and any dy
    // under one row height moves none.
    ScrollTo(m_top + (m_rowHeight > 0 ? dy / m_rowHeight : 0), m_xOffset + dx);
}

void CSkinListView::ScrollTo(int top, int xOffset) {
    top = std::clamp(top, 0, GetScrollLimit(ScrollAxis::Vertical));
    xOffset = std::clamp(xOffset, 0, GetScrollLimit(ScrollAxis::Horizontal));
    // When the position does not change, nothing happens, so BeforeScroll does not close editors.
    if (top == m_top && xOffset == m_xOffset)
        return;
    // BeforeScroll runs while the old position still holds, so editors close where they stand.
    BeforeScroll();
    m_top = top;
    m_xOffset = xOffset;
    UpdateBars();
    update();
}

void CSkinListView::RowsChanged() {
    // The selection moves to the new last row; an empty list gives -1.
    if (m_selected >= GetItemCount())
        m_selected = GetItemCount() - 1;
    m_top = std::clamp(m_top, 0, GetScrollLimit(ScrollAxis::Vertical));
    UpdateBars();
    update();
}

void CSkinListView::paintEvent(QPaintEvent* event) {
    // The picture is kept between paints and made again only when the size changes.
    if (m_page.size() != size())
        m_page = QPixmap(size());
    QPixmap& picture = m_page;
    {
        QPainter painter(&picture);
        painter.fillRect(event->rect(), PageBackground());
        const QRect area = RowsArea();
        // The rows are clipped below the header, so a scrolled row never paints over it.
        painter.setClipRect(area.intersected(event->rect()));
        // One row past the page is drawn so that a partly visible bottom row appears.
        const int last = std::min(GetItemCount(), m_top + GetCountPerPage() + 1);
        for (int row = m_top; row < last; ++row) {
            const QRect rowRect = GetRowRect(row);
            if (rowRect.intersects(event->rect()))
                DrawRow(painter, row, rowRect);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(event->rect(), picture, event->rect());
    DrawFocusMarkIfFocused(painter, this);
    UpdateBars();
}

void CSkinListView::wheelEvent(QWheelEvent* event) {
    const int steps = m_wheel.Take(event->angleDelta().y());
    if (steps != 0)
        ScrollTo(m_top - steps * 3, m_xOffset);
    UpdateBars();
}

void CSkinListView::resizeEvent(QResizeEvent* event) {
    CWnd::resizeEvent(event);
    // The position is clamped directly, without BeforeScroll, because the new size can lower the
    // limits.
    m_top = std::clamp(m_top, 0, GetScrollLimit(ScrollAxis::Vertical));
    m_xOffset = std::clamp(m_xOffset, 0, GetScrollLimit(ScrollAxis::Horizontal));
    PlaceBars();
}

void CSkinListView::moveEvent(QMoveEvent* event) {
    CWnd::moveEvent(event);
    PlaceBars();
}

// The standard selection keys of a report list.
void CSkinListView::keyPressEvent(QKeyEvent* event) {
    UpdateBars();
    const int count = GetItemCount();
    int row = m_selected;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no selection (-1), both Up and Down give row 0.
        row = std::max(0, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(count - 1, row + 1);
        break;
    case Qt::Key_PageUp:
        row = std::max(0, row - GetCountPerPage());
        break;
    case Qt::Key_PageDown:
        row = std::min(count - 1, row + GetCountPerPage());
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = count - 1;
        break;
    default:
        CWnd::keyPressEvent(event);
        return;
    }
    // In an empty list, End gives -1, so nothing is selected.
    if (count == 0)
        return;
    // Selecting comes before scrolling, so the scroll shows the row that was just chosen.
    SetSelectedRow(row);
    EnsureVisible(row);
    UpdateBars();
}

void CSkinListView::keyReleaseEvent(QKeyEvent* event) {
    UpdateBars();
    CWnd::keyReleaseEvent(event);
}
