#pragma once

#include "platform/ui/wnd.h"
#include "skin/drop_down_scroll_model.h"

#include <QColor>
#include <QPixmap>

// The message the bar sends its parent whenever its position changes; wParam: the position.
constexpr UINT WM_DROPDOWN_SCROLLPOS = WM_USER + 255; // 0x4FF

// The slim scroll bar of the combo box's drop-down (and of the converter's profile list): a
// sunken track tiled with the list tile and a raised thumb with a grip. Positions are in
// hundredths of an entry: maximum = entries x 100, page = visible entries x 100.
class CDropDownScrollBar : public CWnd {
public:
    explicit CDropDownScrollBar(QWidget* parent = nullptr);

    void SetColours(QColor light, QColor dark);
    void SetTile(const QPixmap& tile) { m_tile = tile; }
    void SetRange(int maximum, int page);
    // Sets the position; tells the parent only when `notify` is set and it changed.
    void SetPosition(int position, bool notify = true);
    int GetPosition() const { return m_model.Position(); }
    int GetMaximum() const { return m_model.Maximum(); }
    int GetPage() const { return m_model.Page(); }
    bool IsDragging() const { return m_dragging; }

    // The thumb's frame in the bar's coordinates; empty when there is none.
    QRect ThumbRect() const;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveTo(int position);
    void DrawTiles(QPainter& painter, const QRect& area) const;

    DropDownScrollModel m_model;
    QColor m_light{Qt::white};
    QColor m_dark{Qt::black};
    QPixmap m_tile;
    bool m_dragging = false;
    int m_lastScreenY = 0;
};
