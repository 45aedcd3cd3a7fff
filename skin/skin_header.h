#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>
#include <QString>
#include <vector>

// Header notifications, sent to the parent (the list) as WM_NOTIFY with an NMHEADER.
constexpr int HDN_ITEMCLICK = -302;
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;  // the column
    int iButton = 0; // 0 left, 1 right
    QPoint point;    // where, in the header's coordinates
};

// The column header of the skinned lists: 16 px high, a bitmap strip with a column end mark
// after each column and the titles centred in black. It scrolls sideways with its list.
class CSkinHeader : public CWnd {
public:
    static constexpr int kHeight = 16;

    explicit CSkinHeader(QWidget* parent = nullptr, int id = 0);

    // Inserts a column before `index` (at the end when index is out of range); returns its index.
    int InsertColumn(int index, const QString& title, int width);
    bool DeleteColumn(int index);
    int GetItemCount() const { return static_cast<int>(m_columns.size()); }
    QString GetColumnTitle(int index) const;
    int GetColumnWidth(int index) const;
    bool SetColumnWidth(int index, int width);
    // How far the list has scrolled sideways; the columns move left by this many pixels.
    void SetScrollOffset(int pixels);
    int GetScrollOffset() const { return m_offset; }
    int GetTotalWidth() const;

    // The column's rectangle in the header's coordinates (after the scroll offset).
    QRect GetItemRect(int index) const;
    // The column under the point, or -1.
    int HitTest(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Column {
        QString title;
        int width;
    };
    std::vector<Column> m_columns;
    int m_offset = 0;
    QPixmap m_strip;
    QPixmap m_columnEnd;
};
