/*
 * Loads a bitmap and sizes the window to it. On each timer tick the opacity rises by kAlphaStep
 * until alpha passes 255; then the timer stops and the picture is drawn fully opaque.
 */
#include "skin/fade_in_picture.h"

#include "platform/ui/resources.h"

#include <QPainter>

CFadeInPicture::CFadeInPicture(QWidget* parent) : CWnd(parent) {}

bool CFadeInPicture::Start(int bitmapId, int delayMilliseconds) {
    QPixmap bitmap = LoadBitmap(bitmapId);
    if (bitmap.isNull())
        return false;
    m_bitmap = std::move(bitmap);
    m_bitmapId = bitmapId;
    m_delay = delayMilliseconds;
    m_done = false;
    m_alpha = 0;
    resize(m_bitmap.size());
    update();
    SetTimer(kFadeTimer, m_delay);
    return true;
}

void CFadeInPicture::OnTimer(UINT_PTR id) {
    if (id != kFadeTimer)
        return;
    m_alpha += kAlphaStep;
    if (m_alpha > 255) {
        KillTimer(kFadeTimer);
        m_done = true;
    }
    update();
}

void CFadeInPicture::paintEvent(QPaintEvent*) {
    // An alpha of -1 means Start has not yet succeeded, so nothing is drawn.
    if (m_alpha < 0 || m_bitmap.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(m_done ? 1.0 : std::min(m_alpha, 255) / 255.0);
    painter.drawPixmap(0, 0, m_bitmap);
}
