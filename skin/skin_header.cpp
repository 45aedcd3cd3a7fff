/*
 * Keeps a vector of column titles and widths and paints them over a skin strip. A column's
 * position is never stored: it is the sum of the widths before it minus the scroll offset. So
 * inserting, deleting, resizing and scrolling only change the vector or the offset and schedule a
 * repaint. GetItemRect serves both painting and HitTest. Left and right presses are sent to the
 * parent as header notifications carrying the column hit, or -1 over empty space.
 */
#include "skin/skin_header.h"

#include "skin/skin_font.h"
#include "skin/skin_table.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
const QColor kHeaderBack(76, 85, 118);
constexpr int kStripRows = 12; // the strip's upper rows make the header's face
} // namespace

CSkinHeader::CSkinHeader(QWidget* parent, int id) : CWnd(parent, id) {
    m_strip = Skin().headerSpan;
    m_columnEnd = Skin().headerEnd;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CSkinHeader::InsertColumn(int index, const QString& title, int width) {
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    // Negative widths are stored as 0, so every column width and GetTotalWidth are at least zero.
    m_columns.insert(m_columns.begin() + index, Column{title, std::max(0, width)});
    update();
    return index;
}

bool CSkinHeader::DeleteColumn(int index) {
    if (index < 0 || index >= GetItemCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    update();
    return true;
}

QString CSkinHeader::GetColumnTitle(int index) const {
    return index >= 0 && index < GetItemCount() ? m_columns[index].title : QString();
}

int CSkinHeader::GetColumnWidth(int index) const {
    return index >= 0 && index < GetItemCount() ? m_columns[index].width : 0;
}

bool CSkinHeader::SetColumnWidth(int index, int width) {
    if (index < 0 || index >= GetItemCount())
        return false;
    m_columns[index].width = std::max(0, width);
    update();
    return true;
}

void CSkinHeader::SetScrollOffset(int pixels) {
    if (m_offset == pixels)
        return;
    m_offset = pixels;
    update();
}

int CSkinHeader::GetTotalWidth() const {
    int total = 0;
    for (const Column& column : m_columns)
        total += column.width;
    return total;
}

QRect CSkinHeader::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount())
        return {};
    // Widths 80, 120 and 60 with offset 50 put column 2 at -50 + 200 = 150.
    int left = -m_offset;
    for (int i = 0; i < index; ++i)
        left += m_columns[i].width;
    return QRect(left, 0, m_columns[index].width, height());
}

int CSkinHeader::HitTest(QPoint point) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).contains(point))
            return i;
    return -1;
}

void CSkinHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this); // into the window's back buffer
    // An opaque-paint widget is not erased by Qt, so the whole rectangle is filled first.
    painter.fillRect(rect(), kHeaderBack);
    const QRect stripRows(0, 0, m_strip.width(), std::min(kStripRows, m_strip.height()));
    // The strip's top 12 rows, or fewer if it is shorter, are stretched over the full width and
    // kHeight.
    if (!m_strip.isNull())
        painter.drawPixmap(QRect(0, 0, width(), kHeight), m_strip, stripRows);
    painter.setFont(SkinFont(12, false));
    painter.setPen(Qt::black);
    for (int i = 0; i < GetItemCount(); ++i) {
        const QRect column = GetItemRect(i);
        // Columns scrolled entirely out of view are skipped.
        if (column.right() < 0 || column.left() >= width())
            continue;
        // The strip's top row is redrawn across each column, 2 px in from either side. The
        // column-end mark is then right-aligned inside the column.
        if (!m_strip.isNull() && column.width() > 4)
            painter.drawPixmap(QRect(column.left() + 2, 0, column.width() - 4, 1), m_strip,
                               QRect(0, 0, m_strip.width(), 1));
        if (!m_columnEnd.isNull())
            painter.drawPixmap(column.left() + column.width() - m_columnEnd.width(), 0,
                               m_columnEnd);
        const QRect text = column.adjusted(2, 2, -2, -2);
        // A title that does not fit 2 px inside its column is cut with an ellipsis.
        const QString title =
            painter.fontMetrics().elidedText(m_columns[i].title, Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title);
    }
}

void CSkinHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    NMHEADER header;
    header.hdr = {this, GetDlgCtrlID(), HDN_ITEMCLICK};
    header.point = event->position().toPoint();
    header.iItem = HitTest(header.point);
    header.iButton = event->button() == Qt::RightButton ? 1 : 0;
    // A right press goes out as NM_RCLICK and a left press as HDN_ITEMCLICK; both carry the
    // column, the button and the point.
    if (header.iButton == 1)
        header.hdr.code = NM_RCLICK;
    NotifyParentHeader(header.hdr);
}
