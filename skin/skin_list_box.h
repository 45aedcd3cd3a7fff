#pragma once

#include "platform/ui/wnd.h"
#include "skin/drop_down_scroll_bar.h"
#include "skin/wheel_steps.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <vector>

// A small single-selection list box drawn from the skin: the list tile behind the entries, the
// selected entry on a highlight, and the drop-down's slim scroll bar at the right edge when the
// entries do not fit. A click on an entry (or Up, Down, Home, End) selects it and tells the
// parent LBN_SELCHANGE; a click below the entries changes nothing.
class CSkinListBox : public CWnd {
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kBarWidth = 10;

    explicit CSkinListBox(QWidget* parent = nullptr);

    int AddString(const QString& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    QString GetText(int index) const;
    int GetCurSel() const { return m_selection; }
    // Selects an entry from code (no notification); -1 clears; LB_ERR for a bad index.
    int SetCurSel(int index);
    int GetTopIndex() const { return m_top; }
    void SetTopIndex(int index);
    // Scrolls the least that shows the entry whole.
    void EnsureVisible(int index);
    int VisibleCount() const;
    // The entry under a point of the box; -1 when there is none.
    int EntryAt(QPoint point) const;
    CDropDownScrollBar* ScrollBar() const { return m_bar; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(int index);
    void UpdateScrollBar();
    int MaxTop() const;
    QRect TextArea() const;

    std::vector<QString> m_entries;
    int m_selection = -1;
    int m_top = 0;
    CWheelSteps m_wheel;
    QPixmap m_tile;
    QPointer<CDropDownScrollBar> m_bar;
};
