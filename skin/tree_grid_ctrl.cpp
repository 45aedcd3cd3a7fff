/*
 * Shows a tree of rows as a skinned report list and draws each row itself. Column 0 holds tree
 * lines, the expand box, icon, check box and label. The other columns hold cell texts and, on the
 * selected row, a drop button for choice cells. Each owner operation that reshapes the tree closes
 * the choice editor, remembers the selected node, lets the model move rows, then reselects by that
 * node's new row through AfterTreeChange. Clicks and keys pass through the protected May hooks
 * before acting, and ticks and picks reach the listener under the record's key.
 */
#include "skin/tree_grid_ctrl.h"

#include "platform/ui/system_colors.h"
#include "skin/cell_info.h"
#include "skin/check_box_painter.h"
#include "skin/color_ref_qt.h"
#include "skin/cstm_combo_box.h"
#include "skin/elided_text.h"
#include "skin/skin_font.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Fixed colours for the connector lines, the expand box border and the grid lines between rows and
// cells.
const QColor kConnectorGrey(192, 192, 192);
const QColor kBoxBorder(198, 198, 198);
const QColor kGridLine(226, 226, 226);

// Only the horizontal DT_ alignment bits are read; anything other than centre or right falls back
// to left, and the text is always centred vertically.
Qt::Alignment AlignmentOf(unsigned format) {
    const unsigned align = format & DT_ALIGNMASK;
    return (align == DT_CENTER  ? Qt::AlignHCenter
            : align == DT_RIGHT ? Qt::AlignRight
                                : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

} // namespace

CTreeGridCtrl::CTreeGridCtrl(QWidget* parent, int id) : CSkinListView(parent, id) {
    setFont(SkinFont(12, false));
    const QFontMetrics metrics(font());
    // The row height follows the font: line height plus leading plus 4 pixels of padding.
    SetRowHeight(metrics.height() + metrics.leading() + 4);
}

CTreeGridCtrl::~CTreeGridCtrl() {
    CloseChoiceEditor();
}

void CTreeGridCtrl::SetImageList(const CImageList& images) {
    m_images = images;
    // The icon size is taken only from a created image list; otherwise the 16-pixel defaults stay,
    // and all row geometry uses them either way.
    if (images.IsCreated()) {
        m_iconWidth = images.GetImageSize().width();
        m_iconHeight = images.GetImageSize().height();
    }
    update();
}

// --- owner operations ------------------------------------------------------------------------

CTreeGridNode* CTreeGridCtrl::InsertRootRow(std::unique_ptr<CGridRowInfo> info) {
    CloseChoiceEditor();
    CTreeGridNode* node = m_model.InsertRootRow(std::move(info));
    RowsChanged();
    return node;
}

CTreeGridNode* CTreeGridCtrl::InsertChildRow(CTreeGridNode* parent,
                                             std::unique_ptr<CGridRowInfo> info, bool showNow) {
    CloseChoiceEditor();
    CTreeGridNode* selected = GetSelectedNode();
    CTreeGridNode* node = m_model.InsertChildRow(parent, std::move(info), showNow);
    // The selection follows its node to the node's new row. If the node lost its row (a hidden
    // child collapses its visible parent), the selection falls back to the parent's row. Nothing
    // selected stays nothing selected.
    AfterTreeChange(selected && selected->IsVisible() ? selected->rowIndex
                    : selected && parent              ? parent->rowIndex
                                                      : -1);
    return node;
}

void CTreeGridCtrl::DeleteRow(CTreeGridNode* node) {
    if (!node)
        return;
    CloseChoiceEditor();
    CTreeGridNode* selected = GetSelectedNode();
    // True when the selected node is the deleted node or any node below it, found by walking up
    // from the selection.
    const bool selectedGoes = [&] {
        for (CTreeGridNode* n = selected; n; n = n->parent)
            if (n == node)
                return true;
        return false;
    }();
    const int next = m_model.DeleteRow(node);
    // A surviving selection follows its node. One that went with the deleted branch moves to the
    // row the model returns: the row that took the deleted one's place, or the new last row.
    AfterTreeChange(!selected ? -1 : selectedGoes ? next : selected->rowIndex);
}

void CTreeGridCtrl::RefreshRow(CTreeGridNode* node, std::unique_ptr<CGridRowInfo> info,
                               bool rewrite) {
    if (!node || !info)
        return;
    CloseChoiceEditor();
    // Assigning the unique_ptr frees the old record. The row does not move, so at most its own
    // rectangle is repainted.
    node->info = std::move(info);
    if (rewrite && node->IsVisible())
        update(GetRowRect(node->rowIndex));
}

void CTreeGridCtrl::SelectNode(CTreeGridNode* node) {
    if (!node)
        return;
    if (node->parent) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Ancestors are gathered root first because the model expands only visible nodes; opening
        // the nearest parent first would fail while its own parent is still closed.
        std::vector<CTreeGridNode*> ancestors;
        for (CTreeGridNode* a = node->parent; a; a = a->parent)
            ancestors.insert(ancestors.begin(), a);
        for (CTreeGridNode* a : ancestors)
            Expand(a);
        QApplication::restoreOverrideCursor();
    }
    // If an ancestor did not open, the node still has no row and nothing is selected.
    if (!node->IsVisible())
        return;
    SetSelectedRow(node->rowIndex);
    EnsureVisible(node->rowIndex);
}

bool CTreeGridCtrl::Expand(CTreeGridNode* node) {
    CloseChoiceEditor();
    CTreeGridNode* selected = GetSelectedNode();
    const int last = m_model.Expand(node);
    // The model returns -1 for a hidden, childless or already open node; then no rows moved, so
    // the selection and layout are left as they were.
    if (last < 0)
        return false;
    AfterTreeChange(selected ? selected->rowIndex : -1);
    return true;
}

bool CTreeGridCtrl::Collapse(CTreeGridNode* node) {
    CloseChoiceEditor();
    CTreeGridNode* selected = GetSelectedNode();
    if (!m_model.Collapse(node))
        return false;
    // If the selected row disappeared into the collapsed branch, the selection moves to the
    // collapsed node itself.
    AfterTreeChange(!selected ? -1 : selected->IsVisible() ? selected->rowIndex : node->rowIndex);
    return true;
}

void CTreeGridCtrl::ExpandAll(CTreeGridNode* node) {
    CloseChoiceEditor();
    CTreeGridNode* selected = GetSelectedNode();
    const int last = m_model.ExpandAll(node);
    AfterTreeChange(selected ? selected->rowIndex : -1);
    // Scrolls to the last row of the opened subtree as reported by the model.
    EnsureVisible(last);
}

void CTreeGridCtrl::DeleteAllRows() {
    CloseChoiceEditor();
    m_model.Clear();
    AfterTreeChange(-1);
}

void CTreeGridCtrl::AfterTreeChange(int selectRow) {
    SetSelectedRow(selectRow);
    RowsChanged();
}

// --- the choice editor -----------------------------------------------------------------------

bool CTreeGridCtrl::IsEditing() const {
    return m_editor != nullptr;
}

CCstmComboBox* CTreeGridCtrl::ChoiceEditor() const {
    return m_editor;
}

void CTreeGridCtrl::OpenChoiceEditor(CTreeGridNode* node, int column) {
    // Only a visible node and a data column (1 and up) that its record marks as a choice column
    // get an editor.
    if (!node || !node->IsVisible() || column < 1 || !node->info->IsChoiceColumn(column))
        return;
    CloseChoiceEditor();
    // Scrolling the row and column into view first makes the cell rectangle current. The rectangle
    // is then clipped to the rows area so the editor stays within the visible columns.
    EnsureVisible(node->rowIndex);
    EnsureColumnVisible(column);
    QRect cell = GetCellRect(node->rowIndex, column);
    cell.setLeft(std::max(cell.left(), 0));
    cell.setRight(std::min(cell.right(), RowsArea().right()));
    // The editor is tied to the node, never to a row number, and closed before the tree
    // changes, so its result can only land in the cell it was opened on.
    m_editor = new CCstmComboBox(
        this, kChoiceEditorId, cell, node->info->ChoicesOf(column), node->info->CellText(column),
        [this, node, column](const std::optional<std::string>& text) {
            // Two choices may read alike: the entry is what counts, not the text.
            const int entry = m_editor ? m_editor->Session().Selected() : -1;
            m_editor = nullptr;
            if (text)
                PickChoice(node, column, entry);
        });
}

void CTreeGridCtrl::CloseChoiceEditor() {
    if (CCstmComboBox* editor = m_editor) {
        // Clearing m_editor before Dismiss means that if the completion callback runs during
        // dismissal, it reads entry -1, which PickChoice ignores.
        m_editor = nullptr;
        editor->Dismiss();
    }
}

void CTreeGridCtrl::BeforeScroll() {
    // The editor sits at a fixed cell rectangle, so it is closed rather than left over a cell that
    // scrolls away.
    CloseChoiceEditor();
}

void CTreeGridCtrl::PickChoice(CTreeGridNode* node, int column, int entry) {
    if (!node)
        return;
    const std::vector<std::string>& choices = node->info->ChoicesOf(column);
    // Out-of-range entries, including the -1 a closed editor yields, change neither the cell nor
    // the listener.
    if (entry < 0 || entry >= static_cast<int>(choices.size()))
        return;
    node->info->SetCellText(column, choices[static_cast<size_t>(entry)]);
    if (node->IsVisible())
        update(GetRowRect(node->rowIndex));
    if (m_listener)
        m_listener->OnChoicePicked(node->info->key, column, entry);
}

// --- geometry --------------------------------------------------------------------------------

QRect CTreeGridCtrl::ExpandBoxRect(int row) const {
    const CTreeGridNode* node = m_model.NodeAt(row);
    if (!node || !node->HasChildren())
        return {};
    const QRect rowRect = GetRowRect(row);
    const int w = m_iconWidth;
    const int h = m_iconHeight;
    // The box is centred on the slot half an icon left of the node's icon, level by level. For
    // example, with 16-pixel icons, a level 1 node and a row 20 high at the origin: cx = 16 - 8 =
    // 8, cy = 2 + 8 = 10, the box is 11 by 11 and the result is QRect(3, 5, 11, 11).
    const int cx = rowRect.left() + node->level * w - w / 2;
    const int cy = rowRect.top() + (rowRect.height() - h) / 2 + w / 2;
    const int boxW = w / 2 + 3;
    const int boxH = h / 2 + 3;
    return QRect(cx - boxW / 2, cy - boxH / 2, boxW, boxH);
}

QRect CTreeGridCtrl::CheckBoxRect(int row) const {
    const CTreeGridNode* node = m_model.NodeAt(row);
    if (!node)
        return {};
    const QRect rowRect = GetRowRect(row);
    // The icon sits at level * iconWidth, the check box one icon further right and the label one
    // further still. At level 1 with 16-pixel icons, that is icon 16..31, box 32..47 and label
    // from 48.
    return QRect(rowRect.left() + (node->level + 1) * m_iconWidth,
                 rowRect.top() + (rowRect.height() - m_iconHeight) / 2, m_iconWidth, m_iconHeight);
}

QRect CTreeGridCtrl::LabelRect(int row) const {
    const CTreeGridNode* node = m_model.NodeAt(row);
    if (!node)
        return {};
    const QRect column0 = GetCellRect(row, 0);
    // The label start is clamped to column 0's right edge, so a narrow column gives a zero-width
    // label rather than a negative one.
    const int left = std::min(column0.left() + (node->level + 2) * m_iconWidth,
                              column0.left() + column0.width());
    return QRect(left, column0.top(), column0.left() + column0.width() - left, column0.height());
}

// --- drawing ---------------------------------------------------------------------------------

int CTreeGridCtrl::GetNodeImage(const CTreeGridNode* node) const {
    // A record's own image index wins. Otherwise, of the image list, 2 is used for leaves, 1 for
    // collapsed parents and 0 for expanded ones.
    if (node->info->image != -1)
        return node->info->image;
    if (!node->HasChildren())
        return 2;
    return node->collapsed ? 1 : 0;
}

void CTreeGridCtrl::DrawRow(QPainter& painter, int row, const QRect& rowRect) {
    const CTreeGridNode* node = m_model.NodeAt(row);
    if (!node || GetColumnCount() == 0)
        return;
    const CGridRowInfo& info = *node->info;
    const bool selected = row == GetSelectedRow();
    const QColor back = selected ? GetSysColor(SysColor::Highlight) : Qt::white;
    const QColor text = selected ? GetSysColor(SysColor::HighlightText) : Qt::black;
    const QRect column0 = GetCellRect(row, 0);
    const int w = m_iconWidth;
    const int level = node->level;

    painter.save();
    // Column 0 is drawn under a save and clip pair so its tree parts cannot spill into data
    // columns; restore removes the clip before the other cells.
    painter.setClipRect(column0, Qt::IntersectClip);
    painter.fillRect(column0, Qt::white);
    DrawTreeLines(painter, node, rowRect, column0.left() + column0.width());
    const QPoint icon(rowRect.left() + level * w,
                      rowRect.top() + (rowRect.height() - m_iconHeight) / 2);
    if (m_images.IsCreated())
        m_images.Draw(painter, GetNodeImage(node), icon);
    // The highlight begins 2 pixels past the icon, so selection colours the check box and label
    // but not the tree lines or icon.
    const QRect fill(icon.x() + w + 2, rowRect.top(),
                     column0.left() + column0.width() - (icon.x() + w + 2), rowRect.height());
    painter.fillRect(fill, back);
    const QRect label = LabelRect(row);
    if (info.rowColour)
        painter.fillRect(label, ToQColor(*info.rowColour));
    if (selected && m_focusedColumn == 0) {
        painter.fillRect(label, FocusCellColour());
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(label.adjusted(0, 0, -1, -1));
    }
    const QRect box = CheckBoxRect(row);
    // The check box is drawn only when it fits entirely inside column 0.
    if (box.right() <= column0.left() + column0.width())
        DrawListCheckBox(painter, box, info.checked);
    const QRect textRect = label.adjusted(2, 0, -2, 0);
    painter.setPen(text);
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        ElideWithDots(painter.fontMetrics(), QString::fromStdString(info.text), 4, label.width()));
    painter.restore();

    for (int column = 1; column < GetColumnCount(); ++column) {
        const QRect cell = GetCellRect(row, column);
        // An empty clip bound means no clip is set and every cell is drawn; otherwise cells
        // outside the repaint area are skipped.
        if (!painter.clipBoundingRect().toAlignedRect().isEmpty() &&
            !cell.intersects(painter.clipBoundingRect().toAlignedRect()))
            continue;
        painter.fillRect(cell, back);
        // cellColours is keyed from 0 for the first data column, hence column - 1.
        const auto colour = info.cellColours.find(column - 1);
        if (colour != info.cellColours.end())
            painter.fillRect(cell, ToQColor(colour->second));
        const bool focusCell = selected && column == m_focusedColumn;
        if (focusCell) {
            painter.fillRect(cell, FocusCellColour());
            painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        const bool dropButton = selected && info.IsChoiceColumn(column);
        // Only the selected row shows the 16-pixel drop button on choice cells. The text area
        // gives up that width plus 6 pixels of padding on each side.
        const int buttonWidth = dropButton ? 16 : 0;
        const QRect textArea = cell.adjusted(6, 0, -6 - buttonWidth, 0);
        painter.setPen(text);
        painter.drawText(textArea, AlignmentOf(GetColumn(column).format) | Qt::TextSingleLine,
                         ElideWithDots(painter.fontMetrics(),
                                       QString::fromStdString(info.CellText(column)), 12,
                                       cell.width() - buttonWidth));
        if (dropButton) {
            const QRect button(cell.right() - buttonWidth + 1, cell.top(), buttonWidth,
                               cell.height());
            painter.fillRect(button, GetSysColor(SysColor::ButtonFace));
            const QPixmap& arrow = Skin().comboArrow;
            if (!arrow.isNull())
                painter.drawPixmap(button.left() + (button.width() - arrow.width()) / 2,
                                   button.top() + (button.height() - arrow.height()) / 2, arrow);
        }
    }
    // Grid lines go on last, over all fills: the row's bottom line and the right edge of each
    // cell.
    painter.setPen(kGridLine);
    painter.drawLine(rowRect.left(), rowRect.bottom(), rowRect.right(), rowRect.bottom());
    for (int column = 0; column < GetColumnCount(); ++column) {
        const QRect cell = GetCellRect(row, column);
        painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
}

void CTreeGridCtrl::DrawTreeLines(QPainter& painter, const CTreeGridNode* node,
                                  const QRect& rowRect, int column0Right) {
    const int w = m_iconWidth;
    const int h = m_iconHeight;
    const int x0 = rowRect.left();
    const int y0 = rowRect.top();
    const int y1 = rowRect.top() + rowRect.height();
    // The vertical centre of the icon, the same height as the expand box centre, where the
    // horizontal connector runs.
    const int ym = y0 + (y1 - y0 - h) / 2 + w / 2;
    // The x of a level's vertical connector, half an icon left of that level's icon.
    auto slot = [&](int level) { return x0 + level * w - w / 2; };
    auto line = [&](int xa, int ya, int xb, int yb) {
        // Lines that start right of column 0 are dropped; others are cut one pixel short of its
        // right edge.
        if (std::min(xa, xb) < column0Right)
            painter.drawLine(xa, ya, std::min(xb, column0Right - 1), yb);
    };
    painter.setPen(kConnectorGrey);
    if (node->parent) {
        const int x = slot(node->level);
        const bool later = node->HasLaterSibling(m_model.TopLevel());
        // A node with a later sibling carries its vertical line to the row bottom. The last
        // sibling stops at the middle, making an L into the horizontal stub.
        line(x, y0, x, later ? y1 : ym);
        line(x, ym, x + w / 2, ym);
        // Each non-root ancestor that still has later siblings passes a vertical line through this
        // row at its own slot.
        for (const CTreeGridNode* a = node->parent; a && a->parent; a = a->parent)
            if (a->HasLaterSibling(m_model.TopLevel()))
                line(slot(a->level), y0, slot(a->level), y1);
    }
    if (!node->HasChildren())
        return;
    const QRect box = ExpandBoxRect(node->rowIndex);
    if (!node->collapsed)
        line(slot(node->level + 1), y0 + (y1 - y0 - h) / 2 + h, slot(node->level + 1), y1);
    // The box is filled white over the connector lines, then gets a minus sign, plus a vertical
    // bar when collapsed.
    painter.fillRect(box, Qt::white);
    painter.setPen(kBoxBorder);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    const QPoint c = box.center();
    painter.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    if (node->collapsed)
        painter.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
}

// --- input -----------------------------------------------------------------------------------

void CTreeGridCtrl::ToggleExpansion(CTreeGridNode* node) {
    if (!node || !node->HasChildren())
        return;
    if (node->collapsed) {
        if (MayExpand(node) && Expand(node)) {
            Expanded(node);
            // Freshly expanded children are all shown collapsed, one row each, so rowIndex plus
            // the child count is the last child's row.
            EnsureVisible(node->rowIndex + static_cast<int>(node->children.size()));
        }
    } else if (MayCollapse(node) && Collapse(node)) {
        Collapsed(node);
        EnsureVisible(node->rowIndex);
    }
}

void CTreeGridCtrl::SetCheck(CTreeGridNode* node, bool checked) {
    if (!node)
        return;
    node->info->checked = checked;
    if (node->IsVisible())
        update(GetRowRect(node->rowIndex));
    if (m_listener)
        m_listener->OnRowTicked(node->info->key, checked);
}

void CTreeGridCtrl::mousePressEvent(QMouseEvent* event) {
    SetFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int row = RowAt(point);
    CTreeGridNode* node = m_model.NodeAt(row);
    // A derived list may refuse the click, which then neither selects nor toggles anything.
    if (!node || !MayAcceptClick(node, row))
        return;
    const QRect column0 = GetCellRect(row, 0);
    const int iconLeft = GetRowRect(row).left() + node->level * m_iconWidth;
    // Any click from the icon's left edge up to the label toggles the check, so the icon acts as a
    // check target too. The expand box lies left of the icon and is handled next.
    if (point.x() >= iconLeft && point.x() < LabelRect(row).left() &&
        point.x() < column0.left() + column0.width()) {
        SetCheck(node, !node->info->checked);
        SetSelectedRow(row);
        return;
    }
    if (node->HasChildren() && ExpandBoxRect(row).contains(point)) {
        ToggleExpansion(node);
        return;
    }
    const int column = ColumnAt(point);
    if (column >= 0) {
        m_focusedColumn = column;
        EnsureColumnVisible(column);
    }
    SetSelectedRow(row);
    update(GetRowRect(row));
    // OnCellClick runs only for a hit column and after the row is selected and repainted.
    if (column >= 0)
        OnCellClick(node, row, column);
}

void CTreeGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    SetFocus();
    const QPoint point = event->position().toPoint();
    const int row = RowAt(point);
    // The press before a double click already toggled an expand box, so only double clicks
    // elsewhere toggle the selected node.
    if (row < 0 || ExpandBoxRect(row).contains(point))
        return;
    ToggleExpansion(GetSelectedNode());
}

void CTreeGridCtrl::MoveFocusedColumn(int step) {
    // The column is clamped to 0..count-1, and with no columns it stays 0; for example, step -1
    // from column 0 changes nothing and repaints nothing.
    const int column = std::clamp(m_focusedColumn + step, 0, std::max(0, GetColumnCount() - 1));
    if (column == m_focusedColumn)
        return;
    m_focusedColumn = column;
    EnsureColumnVisible(column);
    if (GetSelectedRow() >= 0)
        update(GetRowRect(GetSelectedRow()));
}

void CTreeGridCtrl::keyPressEvent(QKeyEvent* event) {
    CTreeGridNode* node = GetSelectedNode();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    // Return and Enter are consumed here and never reach the base list view.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Left:
        MoveFocusedColumn(-1);
        return;
    case Qt::Key_Right:
        MoveFocusedColumn(+1);
        return;
    case Qt::Key_Space:
        if (node)
            SetCheck(node, !node->info->checked);
        return;
    case Qt::Key_Delete:
        if (node && MayDelete(node))
            DeleteRow(node);
        return;
    case Qt::Key_Asterisk:
        // Only keypad *, + and - act; the same keys from the main keyboard are consumed without
        // effect.
        if (keypad && node && MayExpandAll(node)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ExpandAll(node);
            QApplication::restoreOverrideCursor();
        }
        return;
    case Qt::Key_Plus:
        if (keypad && node && node->collapsed && MayExpand(node) && Expand(node))
            Expanded(node);
        return;
    case Qt::Key_Minus:
        if (keypad && node && !node->collapsed && node->HasChildren() && MayCollapse(node) &&
            Collapse(node))
            Collapsed(node);
        return;
    default:
        CSkinListView::keyPressEvent(event);
    }
}

QString CTreeGridCtrl::CellText(int row, int column) {
    const CTreeGridNode* node = GetNodeOfRow(row);
    return node && node->info ? QString::fromStdString(node->info->CellText(column)) : QString();
}

// Every row of the tree grid draws a check box.
int CTreeGridCtrl::RowCheckState(int row) {
    const CTreeGridNode* node = GetNodeOfRow(row);
    // Gives -1 for a row that has no node or record.
    return node && node->info ? (node->info->checked ? 1 : 0) : -1;
}
