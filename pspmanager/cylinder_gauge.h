// The Memory Stick gauge: a vertical cylinder, the used part below in one colour and the free
// part above in another, with the total and free megabytes written across it.
#pragma once

#include "platform/ui/wnd.h"

#include <QColor>
#include <cstdint>

class CCylinderGauge : public CWnd {
public:
    explicit CCylinderGauge(QWidget* parent = nullptr);

    // The range and position are 64-bit, so sticks above 4 GB show correctly. The position is
    // kept inside the range.
    void SetRange(int64_t low, int64_t high);
    void SetPos(int64_t position);
    int64_t GetPos() const { return m_position; }
    int64_t RangeHigh() const { return m_high; }

    void SetFilledColor(QColor colour, bool redraw = true);
    void SetEmptyColor(QColor colour, bool redraw = true);
    void SetShowCaption(bool show, bool redraw = true);
    void SetTransparent(bool redraw = true);
    void SetTooltip(const QString& text, bool activate = true);

    // Whole percent of the range filled; an empty range counts as a span of 1.
    int Percent() const;
    // "Total\n%.2fMB\n\n%.2fMB\nFree" with the range's top and the rest above the position.
    QString CaptionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Redraw(bool redraw);
    void DrawSegment(QPainter& painter, QRectF segment, QColor colour, bool bottomCap,
                     bool outlineTopCap) const;

    QColor m_filled{0xFF, 0xD7, 0x00};
    QColor m_empty{0xD3, 0xD3, 0xD3};
    QColor m_outline{0x80, 0x80, 0x80};
    QColor m_background;
    QColor m_caption;
    bool m_showCaption = true;
    bool m_drawOutlines = true;
    bool m_transparent = false;
    int64_t m_low = 0;
    int64_t m_high = 100;
    int64_t m_position = 0;
};
