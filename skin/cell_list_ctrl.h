#pragma once

#include "platform/ui/image_list.h"
#include "skin/cell_info.h"
#include "skin/cell_layout.h"
#include "skin/skin_list_view.h"

#include <QFont>

// The converter's source list. It keeps no data of its own: for every cell it draws it asks
// its parent (WM_LIST_GETCELL with a CellInfo), and it reports left clicks on cells
// (WM_LIST_CELLCLICK) and right clicks on the header (WM_LIST_HEADERRCLICK).
class CCellListCtrl : public CSkinListView {
public:
    explicit CCellListCtrl(QWidget* parent = nullptr, int id = 0);

    // The number of rows the parent has.
    void SetItemCount(int count);
    int GetItemCount() const override { return m_count; }
    void SetFullRowSelect(bool on) {
        m_fullRow = on;
        update();
    }
    void SetShowSelectionAlways(bool on) {
        m_showSelectionAlways = on;
        update();
    }
    void SetImageList(const CImageList& images) {
        m_images = images;
        update();
    }
    const CImageList& GetImageList() const { return m_images; }
    int GetHotItem() const { return m_hot; }
    void SetHotItem(int row) { m_hot = row; }

    // Redraws the column's cells (or only their check boxes) from `first` to `last`, as far as
    // they are on the page.
    void InvalidateCells(int first, int last, int column, bool erase = false);
    void InvalidateCheckBoxes(int first, int last, int column, bool erase = false);
    // What those two redraw; empty when no row of the range is on the page.
    QRect CellsRect(int first, int last, int column) const;

    // Asks the parent for one cell; the record stays valid until the next request.
    const CellInfo& RequestCell(int row, int column);
    // The cell's parts, as drawn.
    CellLayout LayoutOf(int row, int column, const CellInfo& cell) const;
    // Where a point lands; row -1 outside every cell.
    CellHit HitTest(QPoint point);
    // What the list tells the system about a row's first cell: its text and its state image
    // (2 ticked, 1 not, 0 without a check box).
    QString GetItemText(int row, int column);
    int GetItemStateImage(int row);
    QString CellText(int row, int column) override { return GetItemText(row, column); }
    int RowCheckState(int row) override { return GetItemStateImage(row) - 1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void DrawRow(QPainter& painter, int row, const QRect& rowRect) override;
    QColor PageBackground() const override { return QColor(220, 220, 220); }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawCell(QPainter& painter, int row, int column);
    void DrawBar(QPainter& painter, const CellLayout& layout, const CellColours& colours,
                 const CellInfo* withText);
    void DrawText(QPainter& painter, const CellInfo& cell, const QRect& area, ColorRef colour);
    CellSystemColours SystemColours() const;
    CellRect CellBounds(int row, int column) const;
    bool Focused() const;

    int m_count = 0;
    bool m_fullRow = true;
    bool m_showSelectionAlways = true;
    int m_hot = -1;
    CImageList m_images;
    CellInfo m_cell;
    CellSystemColours m_system; // read once per paint
    QFont m_bold, m_italic, m_boldItalic;
};

// Draws a bar in the lists' glass look: lighter towards its middle line.
void DrawGlassBar(QPainter& painter, const QRect& rect, QColor base);
