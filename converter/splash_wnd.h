#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>

// The start-up picture (bitmap 173), a borderless shaped window in the middle of the screen,
// shown while the main window is made; the main window closes it when it is set up.
class CSplashWnd : public CWnd {
public:
    static constexpr int kBitmap = 173;

    CSplashWnd();
    // Shows the picture and paints it at once, before the main window is made.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
