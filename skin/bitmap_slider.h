#pragma once

#include "platform/ui/wnd.h"
#include "skin/bitmap_strip.h"
#include "skin/track_bar_range.h"

#include <QCursor>
#include <QPointer>

class CBitmapSlider;

// The thumb of CBitmapSlider: a child window showing frame 0 (normal), 1 (hot) or 2 (pressed)
// of its strip, which hands its presses, moves and releases to the slider.
class CBitmapSliderThumb : public CWnd {
public:
    enum Frame { Normal = 0, Hot = 1, Pressed = 2 };

    explicit CBitmapSliderThumb(CBitmapSlider* slider);
    bool Load(int bitmapId, int frameWidth, int frameHeight);
    int CurrentFrame() const { return m_frame; }
    const CBitmapStrip& Strip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ShowFrame(int frame);

    CBitmapSlider* m_slider;
    CBitmapStrip m_strip;
    int m_frame = Normal;
    bool m_pressed = false;
};

// A horizontal track bar drawn from two channel bitmaps (the part before the thumb and the
// part after it) with a bitmap thumb. It behaves as a track bar: TBM_ messages set and read
// range and position, and the owner hears WM_HSCROLL with the TB_ codes. The wheel does
// nothing; the tip shows the position in percent.
class CBitmapSlider : public CWnd {
public:
    static constexpr int kThumbId = 1;
    static constexpr UINT_PTR kTipTimer = 2;
    static constexpr int kTipDelayMs = 100;

    explicit CBitmapSlider(QWidget* parent = nullptr);

    // Loads both channels and sizes the control to the before-thumb bitmap.
    bool SetChannelBitmaps(int afterThumbBitmap, int beforeThumbBitmap);
    // Creates the thumb from a strip of frames of this size.
    bool SetThumbBitmap(int bitmapId, int frameWidth, int frameHeight);
    void SetThumbOffset(int offset);
    void SetSliderCursor(const QCursor& cursor);

    void SetRange(int minimum, int maximum, bool redraw = true);
    void SetPos(int position);
    int GetPos() const { return m_range.Pos(); }
    int GetRangeMin() const { return m_range.Min(); }
    int GetRangeMax() const { return m_range.Max(); }
    void SetPageSize(int size) { m_range.SetPageSize(size); }
    void SetLineSize(int size) { m_range.SetLineSize(size); }

    CBitmapSliderThumb* Thumb() const { return m_thumb; }
    // Where the thumb window stands, in the slider's coordinates (empty without a thumb).
    QRect ThumbRect() const;
    QString TipText() const;

    // The thumb hands its mouse to the slider, in the slider's coordinates.
    void ThumbPressed(QPoint point);
    void ThumbDragged(QPoint point);
    void ThumbReleased(QPoint point);
    // The pointer moved over the slider or its thumb: the tip shows after kTipDelayMs.
    void PointerMoved();

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool event(QEvent* event) override;
    void OnTimer(UINT_PTR id) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Scroll(int code);
    void PlaceThumb();
    void UpdateTip();

    TrackBarRange m_range;
    CBitmapStrip m_beforeThumb;
    CBitmapStrip m_afterThumb;
    QPointer<CBitmapSliderThumb> m_thumb;
    int m_thumbOffset = 0;
    bool m_dragging = false;
    int m_grabX = 0;
    bool m_paging = false;
};
