#pragma once

#include "platform/ui/wnd.h"
#include "skin/range_selection.h"

#include <QPixmap>

// A horizontal slider with two thumbs that selects [left, right] of [min, max]. Every move is
// told to the parent at once with the registered message kRangeChangedMessage: wParam says
// what moved (RangeSelection::Part), lParam is 1 when a drag ends. Drawn from four bitmaps
// over a copy of the parent's background.
class CRangeSlider : public CWnd {
public:
    static constexpr const char* kRangeChangedMessage =
        "RANGE_CHANGED{2E7439A4-12DB-42a2-BB95-3462B3EC39CE}CRangeSlider";
    enum TrackedPart { None = -1, LeftThumb = 0, RightThumb = 1, Bar = 2 };

    explicit CRangeSlider(QWidget* parent = nullptr);

    void SetBounds(double a, double b);
    void SetSelection(double left, double right);
    void GetSelection(double& left, double& right) const;
    double GetMin() const { return m_range.Min(); }
    double GetMax() const { return m_range.Max(); }
    bool IsTracking() const { return m_tracked != None; }

    // The geometry that painting and clicks share, in client pixels.
    int TrackWidth() const; // client width - 26, never below 0
    QRect LeftThumbRect() const;
    QRect RightThumbRect() const;
    QRect BarRect() const;       // between the thumbs, for grabbing the selection
    QRect SelectionRect() const; // where the selection bar is drawn

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Notify(int part, bool dragEnded);
    void EndDrag();
    void TakeBackgroundCopy();

    RangeSelection m_range;
    TrackedPart m_tracked = None;
    QPoint m_grabOffset;
    QPixmap m_background;
    QPixmap m_track, m_leftThumb, m_rightThumb, m_selection;
};
