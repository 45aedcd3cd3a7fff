/*
 * Builds the splash window: one bitmap both shapes the window and is kept for painting, and the
 * window is centred on the primary screen by the picture's size.
 */
#include "converter/splash_wnd.h"

#include "platform/ui/resources.h"
#include "skin/region_from_bitmap.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

CSplashWnd::CSplashWnd() : CWnd(nullptr) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_picture = ShapeWindow(*this, LoadBitmapImage(kBitmap));
    const QSize size = m_picture.size();
    setGeometry(QRect(screen.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

void CSplashWnd::ShowNow() {
    show();
    // Handles pending events now, so the window is shown and painted before this call returns.
    QCoreApplication::processEvents();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, m_picture);
}
