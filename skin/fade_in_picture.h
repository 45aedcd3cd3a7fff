#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>

// A picture that fades in from nothing in steps of 5 in 255 while the window goes on
// working: a timer of the window thread moves the fade on, one step per delay.
class CFadeInPicture : public CWnd {
public:
    static constexpr UINT_PTR kFadeTimer = 1;
    static constexpr int kAlphaStep = 5;

    explicit CFadeInPicture(QWidget* parent = nullptr);
    // False when the bitmap cannot be loaded.
    bool Start(int bitmapId, int delayMilliseconds = 100);
    bool IsDone() const { return m_done; }
    int Alpha() const { return m_alpha; }
    int BitmapId() const { return m_bitmapId; }

protected:
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
    int m_bitmapId = 0;
    int m_delay = 100;
    int m_alpha = -1; // no step drawn yet
    bool m_done = false;
};
