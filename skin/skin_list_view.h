#pragma once

#include "platform/ui/wnd.h"
#include "skin/list_scroll_bar.h"
#include "skin/scrollable_list.h"
#include "skin/wheel_steps.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <vector>

class CSkinHeader;
class QPainter;

// What the two skinned lists share: report columns under the skinned header, rows of one
// height below it, a single selection, and a scroll position that the two bitmap scroll bars
// beside the list read and drive. Rows are drawn by the derived list, page by page, into an
// off-screen picture.
class CSkinListView : public CWnd, public IScrollableList {
public:
    struct Column {
        QString title;
        unsigned format = 0; // DT_LEFT, DT_CENTER or DT_RIGHT
        int width = 0;
    };

    explicit CSkinListView(QWidget* parent = nullptr, int id = 0);
    ~CSkinListView() override;

    int InsertColumn(int index, const QString& title, unsigned format, int width);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const Column& GetColumn(int index) const { return m_columns.at(static_cast<size_t>(index)); }
    int GetTotalColumnWidth() const;

    virtual int GetItemCount() const = 0;
    // What the platform's accessibility interface reads of a cell: its text, and whether its
    // row is ticked (1), not ticked (0) or has no check box (-1).
    virtual QString CellText(int row, int column) = 0;
    virtual int RowCheckState(int row) = 0;
    int GetSelectedRow() const { return m_selected; }
    virtual void SetSelectedRow(int row);
    int GetTopIndex() const { return m_top; }
    int GetCountPerPage() const;
    void EnsureVisible(int row);
    void EnsureColumnVisible(int column);

    // Rectangles in the list's own coordinates, after scrolling.
    QRect RowsArea() const;
    QRect GetRowRect(int row) const;
    QRect GetCellRect(int row, int column) const;
    int RowAt(QPoint point) const;    // -1 outside every row
    int ColumnAt(QPoint point) const; // -1 outside every column

    // Makes the header and the two scroll bars (in the list's parent) and hides nothing else:
    // the list has no bars of its own. Called once, after the columns exist.
    void AttachScrollBars();
    CSkinHeader* Header() const { return m_header; }
    CListScrollBar* VerticalBar() const { return m_vertBar; }
    CListScrollBar* HorizontalBar() const { return m_horzBar; }
    // Reads the scroll position into the header and both bars.
    void UpdateBars();

    // IScrollableList: vertical positions count rows, horizontal ones pixels.
    int GetScrollPos(ScrollAxis axis) const override;
    int GetScrollLimit(ScrollAxis axis) const override;
    void ScrollLine(ScrollAxis axis, int direction) override;
    void ScrollPage(ScrollAxis axis, int direction) override;
    void ScrollBy(int dx, int dy) override;
    int GetRowHeight() const override { return m_rowHeight; }

protected:
    // Draws one row into the page picture; `rowRect` spans all columns, already scrolled.
    virtual void DrawRow(QPainter& painter, int row, const QRect& rowRect) = 0;
    // The colour the page is filled with before the rows are drawn.
    virtual QColor PageBackground() const = 0;
    // Called before the list scrolls, so in-place editors can close.
    virtual void BeforeScroll() {}
    // Rows were added or removed: keeps the position inside the new limit.
    void RowsChanged();
    void SetRowHeight(int height) { m_rowHeight = height; }

    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ScrollTo(int top, int xOffset);
    void PlaceBars();

    std::vector<Column> m_columns;
    QPixmap m_page; // the off-screen picture the rows are drawn into, kept between paints
    int m_rowHeight = 0;
    int m_top = 0;
    CWheelSteps m_wheel;
    int m_xOffset = 0;
    int m_selected = -1;
    CSkinHeader* m_header = nullptr;
    QPointer<CListScrollBar> m_vertBar;
    QPointer<CListScrollBar> m_horzBar;
};
