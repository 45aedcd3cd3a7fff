/*
 * Draws an owner-data list whose content comes from its parent one cell at a time. RequestCell
 * resets a single shared CellInfo record, fills in row, column, selection and hot state, and sends
 * WM_LIST_GETCELL so the parent can complete it. Drawing, hit-testing and the item text and state
 * queries all go through RequestCell, and drawing and hit-testing then use LayoutOf, so a click is
 * tested against the same geometry the cell was painted with. Each paint reads the system colours
 * once into m_system before rows are drawn cell by cell. Left clicks and header right clicks go
 * back to the parent as messages carrying stack records.
 */
#include "skin/cell_list_ctrl.h"

#include "platform/ui/system_colors.h"
#include "skin/check_box_painter.h"
#include "skin/color_ref_qt.h"
#include "skin/elided_text.h"
#include "skin/skin_font.h"
#include "skin/skin_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

QRect ToQRect(const CellRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The glass look's first step lightens by 5 up to 255; the later ones by 10, leaving a
// channel above 245 as it is.
QColor LighterBy5(const QColor& c) {
    // For example, a channel of 252 becomes 255 and 100 becomes 105.
    return QColor(std::min(255, c.red() + 5), std::min(255, c.green() + 5),
                  std::min(255, c.blue() + 5));
}

QColor LighterBy10(const QColor& c) {
    // For example, 240 becomes 250 but 250 stays 250, so no channel passes 255.
    auto up = [](int v) { return v > 245 ? v : v + 10; };
    return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

} // namespace

void DrawGlassBar(QPainter& painter, const QRect& rect, QColor base) {
    // Each step is a rectangle with rounded (cut) corners, filled and outlined in one colour.
    auto step = [&painter](const QRect& r, const QColor& c) {
        // Leaving one pixel out at each end of the two overlapping fills cuts the four corner
        // pixels. Rectangles of 2 pixels or less are filled whole.
        if (r.width() > 2 && r.height() > 2) {
            painter.fillRect(r.adjusted(1, 0, -1, 0), c);
            painter.fillRect(r.adjusted(0, 1, 0, -1), c);
        } else {
            painter.fillRect(r, c);
        }
    };
    if (rect.isEmpty())
        return;
    // The outer rectangle gets the base colour and the next inset one is 5 lighter. The loop then
    // shrinks only the top and bottom by one pixel per step, lightening by 10 each time. For
    // example, a 20-pixel-high bar gets the base step, the +5 step, and then steps of height 16,
    // 14 and so on down to 2.
    step(rect, base);
    QColor colour = LighterBy5(base);
    QRect r = rect.adjusted(1, 1, -1, -1);
    if (!r.isEmpty())
        step(r, colour);
    colour = LighterBy10(colour);
    for (r = r.adjusted(1, 1, -1, -1); !r.isEmpty(); r = r.adjusted(0, 1, 0, -1)) {
        step(r, colour);
        colour = LighterBy10(colour);
    }
}

CCellListCtrl::CCellListCtrl(QWidget* parent, int id) : CSkinListView(parent, id) {
    setFont(SkinFont(12, false));
    // The styled faces are copies of the base font made once, so DrawText only picks one.
    m_bold = m_italic = m_boldItalic = font();
    m_bold.setBold(true);
    m_italic.setItalic(true);
    m_boldItalic.setBold(true);
    m_boldItalic.setItalic(true);
    const QFontMetrics metrics(font());
    // InvalidateCheckBoxes takes this row height as the check box's side.
    SetRowHeight(metrics.height() + metrics.leading() + 4);
}

void CCellListCtrl::SetItemCount(int count) {
    // Negative counts become 0.
    m_count = std::max(0, count);
    RowsChanged();
}

bool CCellListCtrl::Focused() const {
    return hasFocus();
}

CellSystemColours CCellListCtrl::SystemColours() const {
    CellSystemColours system;
    system.window = ToColorRef(GetSysColor(SysColor::Window));
    system.windowText = ToColorRef(GetSysColor(SysColor::WindowText));
    system.highlight = ToColorRef(GetSysColor(SysColor::Highlight));
    system.highlightText = ToColorRef(GetSysColor(SysColor::HighlightText));
    system.hotLight = ToColorRef(GetSysColor(SysColor::HotLight));
    system.buttonFace = ToColorRef(GetSysColor(SysColor::ButtonFace));
    return system;
}

const CellInfo& CCellListCtrl::RequestCell(int row, int column) {
    // Resetting first means fields the parent leaves alone start from CellInfo's defaults rather
    // than the previous cell's values. Every caller gets this same member, so the next request
    // overwrites what an earlier caller still holds.
    m_cell = CellInfo();
    m_cell.row = row;
    m_cell.column = column;
    // A cell counts as selected only on the selected row, and only in the first column unless
    // full-row selection is on. Without focus it shows only when the selection is kept visible.
    m_cell.selected = row == GetSelectedRow() && (column == 0 || m_fullRow) &&
                      (Focused() || m_showSelectionAlways);
    m_cell.hot = row == m_hot;
    m_cell.imageList = &m_images;
    m_cell.noRowSelection = !m_fullRow;
    // The column's alignment replaces the default left alignment while the other flags stay fixed.
    // For example, a right-aligned column gives DT_RIGHT | DT_SINGLELINE | DT_VCENTER |
    // DT_END_ELLIPSIS.
    if (column >= 0 && column < GetColumnCount())
        m_cell.textFormat = (GetColumn(column).format & DT_ALIGNMASK) | DT_SINGLELINE | DT_VCENTER |
                            DT_END_ELLIPSIS;
    // Without a parent window, the record keeps the values set above.
    if (CWnd* parent = GetParentWnd())
        parent->SendMessage(WM_LIST_GETCELL, reinterpret_cast<WPARAM>(this),
                            reinterpret_cast<LPARAM>(&m_cell));
    return m_cell;
}

CellRect CCellListCtrl::CellBounds(int row, int column) const {
    const QRect r = GetCellRect(row, column);
    // Converts to CellRect's one-past-the-end right and bottom edges.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

CellLayout CCellListCtrl::LayoutOf(int row, int column, const CellInfo& cell) const {
    // A null image list in the record falls back to the list's own. An image list that is not
    // created gives a zero size, so CellLayout leaves out the image.
    const CImageList* images = cell.imageList ? cell.imageList : &m_images;
    const QSize size = images->IsCreated() ? images->GetImageSize() : QSize();
    return CellLayout::Of(CellBounds(row, column), cell, size.width(), size.height());
}

CellHit CCellListCtrl::HitTest(QPoint point) {
    CellHit hit;
    const int row = RowAt(point);
    const int column = ColumnAt(point);
    // Outside any row or column the hit keeps row -1, which mousePressEvent treats as a miss.
    if (row < 0 || column < 0)
        return hit;
    hit.row = row;
    hit.column = column;
    const CellInfo& cell = RequestCell(row, column);
    const CellLayout layout = LayoutOf(row, column, cell);
    hit.onCheckBox = cell.hasCheckBox && layout.checkBox.Contains(point.x(), point.y());
    hit.onImage = cell.image >= 0 && layout.image.Contains(point.x(), point.y());
    return hit;
}

QString CCellListCtrl::GetItemText(int row, int column) {
    return QString::fromStdString(RequestCell(row, column).text);
}

int CCellListCtrl::GetItemStateImage(int row) {
    const CellInfo& cell = RequestCell(row, 0);
    return cell.hasCheckBox ? (cell.IsChecked() ? 2 : 1) : 0;
}

QRect CCellListCtrl::CellsRect(int first, int last, int column) const {
    // An empty list or a column out of range gives an empty rectangle.
    if (m_count == 0 || column < 0 || column >= GetColumnCount())
        return {};
    // The range may be given in either order.
    if (first > last)
        std::swap(first, last);
    const int top = GetTopIndex();
    // This is the last row on the page; the extra one covers a partly shown row, capped at the
    // final row. For example, top 10 with 20 per page and 25 rows gives min(25, 31) - 1 = 24.
    const int bottom = std::min(m_count, top + GetCountPerPage() + 1) - 1;
    if (last < top || first > bottom)
        return {};
    first = std::max(first, top);
    last = std::min(last, bottom);
    // The union of the first and last cells spans the rows between them, and RowsArea trims it to
    // the row area.
    return GetCellRect(first, column).united(GetCellRect(last, column)).intersected(RowsArea());
}

void CCellListCtrl::InvalidateCells(int first, int last, int column, bool) {
    const QRect rect = CellsRect(first, last, column);
    if (!rect.isEmpty())
        update(rect);
}

void CCellListCtrl::InvalidateCheckBoxes(int first, int last, int column, bool) {
    QRect rect = CellsRect(first, last, column);
    if (rect.isEmpty())
        return;
    // A check box stands at the cell's left or in its middle: what lies beyond is not redrawn.
    const int side = GetRowHeight();
    // Keeps the part of the range up to one row height from its left, or half a row height past
    // its centre, whichever reaches further. For example, cells spanning x 0 to 199 with 18-pixel
    // rows keep 0 to max(18, 99 + 9) = 108.
    rect.setRight(
        std::min(rect.right(), std::max(rect.left() + side, rect.center().x() + side / 2)));
    update(rect);
}

void CCellListCtrl::paintEvent(QPaintEvent* event) {
    // Read once here, so every cell of this paint uses the same system colours.
    m_system = SystemColours();
    CSkinListView::paintEvent(event);
}

void CCellListCtrl::DrawRow(QPainter& painter, int row, const QRect&) {
    // A painter with no clip gives an empty rectangle, and then every column is drawn.
    const QRect clip = painter.clipBoundingRect().toAlignedRect();
    for (int column = 0; column < GetColumnCount(); ++column)
        if (clip.isEmpty() || GetCellRect(row, column).intersects(clip))
            DrawCell(painter, row, column);
}

void CCellListCtrl::DrawCell(QPainter& painter, int row, int column) {
    const CellInfo& cell = RequestCell(row, column);
    const CellLayout layout = LayoutOf(row, column, cell);
    const CellColours colours(cell, Focused(), m_system);
    const QRect text = ToQRect(layout.text);
    if (cell.hasCheckBox) {
        const CellRect& box = layout.checkBox;
        // The fill runs from the cell's left edge to the box's right, so a centred box also has
        // the space before it covered.
        painter.fillRect(QRect(CellBounds(row, column).left, box.top,
                               box.right - CellBounds(row, column).left, box.Height()),
                         ToQColor(colours.Background(cell.checkBoxBackground || cell.plain)));
        DrawListCheckBox(painter, ToQRect(box), cell.IsChecked());
    }
    if (cell.image >= 0 && !layout.image.IsEmpty()) {
        const QRect image = ToQRect(layout.image);
        // The selected background shows behind the image only when row selection applies and the
        // cell is not plain.
        painter.fillRect(image, ToQColor(colours.Background(cell.noRowSelection || cell.plain)));
        const CImageList* images = cell.imageList ? cell.imageList : &m_images;
        images->Draw(painter, cell.image, image.topLeft());
        // On a selected cell, a translucent layer of the selected background (alpha 96 of 255)
        // tints the image.
        if (cell.selected && cell.imageBlend != 0 && !cell.plain) {
            QColor blend = ToQColor(colours.Background(false));
            blend.setAlpha(96);
            painter.fillRect(image, blend);
        }
    }
    if (cell.HasBar()) {
        // A bar cell draws only the bar and its text and skips the text fill below.
        DrawBar(painter, layout, colours, cell.text.empty() ? nullptr : &cell);
        return;
    }
    // Selected text sits on the fixed light grey, which is why CellColours::Text defaults selected
    // text to the window-text colour.
    if (cell.selected)
        painter.fillRect(text, ToQColor(CellColours::kSelectedFill));
    else if (cell.text.empty())
        painter.fillRect(text, ToQColor(colours.Background(false)));
    if (!cell.text.empty())
        DrawText(painter, cell, text.adjusted(1, -1, -1, -1), colours.Text(cell.plain != 0));
}

// The text goes over the whole bar text area in the normal colour (the thin bar leaves parts
// of the letters above and below it); the filled part is then drawn over it with the text in
// the bar's text colour, clipped to it.
void CCellListCtrl::DrawBar(QPainter& painter, const CellLayout& layout, const CellColours& colours,
                            const CellInfo* withText) {
    const QRect bar = ToQRect(layout.bar);
    const QRect area = ToQRect(layout.barText);
    // The track is drawn across the full bar first, and the fill goes over it.
    DrawGlassBar(painter, bar, ToQColor(CellColours::kTrack));
    if (withText)
        DrawText(painter, *withText, area, colours.Text(true));
    // A fill under one pixel draws neither the coloured part nor the second text pass.
    if (layout.barFill < 1)
        return;
    const QRect fill(bar.left(), bar.top(), layout.barFill, bar.height());
    DrawGlassBar(painter, fill, ToQColor(colours.Bar()));
    if (withText) {
        painter.save();
        // IntersectClip narrows the clip already set for this paint instead of replacing it.
        // Restore brings the wider clip back for later cells.
        painter.setClipRect(fill, Qt::IntersectClip);
        DrawText(painter, *withText, area, colours.BarText());
        painter.restore();
    }
}

// Drawn as it is: an "&" is a character like any other.
void CCellListCtrl::DrawText(QPainter& painter, const CellInfo& cell, const QRect& area,
                             ColorRef colour) {
    const QFont& face = cell.bold && cell.italic ? m_boldItalic
                        : cell.bold              ? m_bold
                        : cell.italic            ? m_italic
                                                 : font();
    if (painter.font() != face)
        painter.setFont(face);
    painter.setPen(ToQColor(colour));
    const QFontMetrics metrics = painter.fontMetrics();
    QString text = QString::fromStdString(cell.text);
    int width = metrics.horizontalAdvance(text);
    // The text is shortened only when the format asks for it and the text is too wide. The width
    // is measured again because the alignment below depends on it.
    if ((cell.textFormat & DT_END_ELLIPSIS) && width > area.width()) {
        text = ElideWithDots(metrics, text, 0, area.width() + 1);
        width = metrics.horizontalAdvance(text);
    }
    // Single line, centred vertically, placed as the column aligns it; drawn as it is.
    const unsigned align = cell.textFormat & DT_ALIGNMASK;
    // For example, an area 100 wide at x 10 with text 40 wide starts centred text at 40 and
    // right-aligned text at 70.
    const int x = align == DT_CENTER  ? area.left() + (area.width() - width) / 2
                  : align == DT_RIGHT ? area.left() + area.width() - width
                                      : area.left();
    // Centres the font's line height in the area. For example, top 0, height 20, font height 14
    // and ascent 11 give a baseline of 0 + 3 + 11 = 14.
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPoint(x, baseline), text);
}

void CCellListCtrl::mousePressEvent(QMouseEvent* event) {
    // Focus is taken for any button, but only left clicks go further.
    SetFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const CellHit hit = HitTest(event->position().toPoint());
    if (hit.row < 0)
        return;
    // The parent is told about the click before the row becomes selected.
    if (CWnd* parent = GetParentWnd())
        parent->SendMessage(WM_LIST_CELLCLICK, reinterpret_cast<WPARAM>(this),
                            reinterpret_cast<LPARAM>(&hit));
    SetSelectedRow(hit.row);
}

// Hovering never selects, and the list keeps no hot row from the pointer.
void CCellListCtrl::mouseMoveEvent(QMouseEvent*) {}

void CCellListCtrl::mouseDoubleClickEvent(QMouseEvent*) {}

LRESULT CCellListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A header NM_RCLICK notification is turned into a HeaderRightClick for the parent. Every
    // message, that one included, still goes on to the base class.
    if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == Header() && header->code == NM_RCLICK) {
            const auto* item = reinterpret_cast<const NMHEADER*>(lParam);
            // The notification's point is in header coordinates, and mapping it through the header
            // widget gives the screen position the parent receives.
            const QPoint screen = Header()->mapToGlobal(item->point);
            HeaderRightClick click{item->iItem, screen.x(), screen.y()};
            if (CWnd* parent = GetParentWnd())
                parent->SendMessage(WM_LIST_HEADERRCLICK, reinterpret_cast<WPARAM>(this),
                                    reinterpret_cast<LPARAM>(&click));
        }
    }
    return CSkinListView::DefWindowProc(message, wParam, lParam);
}
