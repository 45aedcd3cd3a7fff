#pragma once

#include "platform/ui/wnd.h"
#include "skin/drop_down_layout.h"
#include "skin/drop_down_scroll_bar.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class CSkinComboBox;

// The drop-down of CSkinComboBox: a rounded, tiled popup beside the box that fades in,
// highlights the entry under the pointer (after the first three moves) or chosen with the
// arrow keys, and scrolls with a CDropDownScrollBar when the entries do not fit. It never
// takes the focus: keys reach it through the box.
class CSkinComboDropDown : public CWnd {
public:
    static constexpr UINT_PTR kFadeTimer = 1;
    static constexpr int kFadeMs = 20;
    static constexpr int kFadeStep = 20;
    static constexpr int kIgnoredMoves = 3;

    explicit CSkinComboDropDown(CSkinComboBox* owner);
    ~CSkinComboDropDown() override;

    // Lays out the entries (their texts and text widths in `font`) and shows the drop-down at
    // the box (screen rectangle), inside the available area of the screen that holds it.
    void Open(const QRect& boxOnScreen, const QFont& font, const QStringList& texts,
              const std::vector<int>& textWidths, int availableHeight);
    void Close();
    bool IsOpen() const { return m_open; }
    // A key given by the box while open: Enter, Escape, Up, Down.
    void OnKey(int virtualKey);

    // Where a drop-down of `size` goes for a box at `box`, on a screen whose free area is
    // `screen`: below the box, or above it when it would end within 50 px of the bottom, and
    // never past any edge.
    static QRect Place(const QRect& box, QSize size, const QRect& screen);

    const DropDownLayout& Layout() const { return m_layout; }
    int HotEntry() const { return m_hot; }
    int ScrollOffset() const { return m_scrollOffset; }
    int Alpha() const { return m_alpha; }
    int IgnoredMovesLeft() const { return m_ignoreMoves; }
    CDropDownScrollBar* ScrollBar() const { return m_bar; }
    // The entry's rectangle as drawn now (scrolled), edges included.
    QRect EntryRect(int index) const;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int EntryAt(QPoint point) const;
    void SetHot(int index);
    void ChooseAndClose(int index);
    void ScrollIntoView(int index);
    void DrawTiles(QPainter& painter, const QRect& area, int yOrigin) const;
    void DrawEntries(QPainter& painter);

    CSkinComboBox* m_owner;
    bool m_open = false;
    int m_hot = -1;
    QFont m_font;
    QPixmap m_tile;
    QStringList m_texts;
    DropDownLayout m_layout;
    int m_ignoreMoves = 0;
    int m_alpha = 0;
    int m_scrollOffset = 0;
    QPointer<CDropDownScrollBar> m_bar;
};
