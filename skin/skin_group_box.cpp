/*
 * Paints a captioned frame. The caption is taken from the window text once at subclass time,
 * capped at 255 characters, and the window text is then cleared. The caption is drawn bold at x
 * 11, and a 2 px light rectangle starts at half the caption's height.
 */
#include "skin/skin_group_box.h"

#include "skin/skin_font.h"

#include <QPainter>

CSkinGroupBox::CSkinGroupBox(QWidget* parent) : CWnd(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CSkinGroupBox::PreSubclassWindow() {
    m_caption = GetWindowText().left(255);
    SetWindowText(QString());
}

void CSkinGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(SkinFont(12, true));
    const QFontMetrics metrics = painter.fontMetrics();
    const int captionWidth = metrics.horizontalAdvance(m_caption);
    const int captionHeight = metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QPoint(11, 1 + metrics.ascent()), m_caption);
    QRegion clip(rect());
    // The cut-out runs from x 8 to 1 px past the caption's end, so the frame line stops 3 px
    // before the text and 1 px after it.
    clip -= QRegion(QRect(QPoint(8, 0), QPoint(captionWidth + 12, captionHeight)));
    painter.setClipRegion(clip);
    painter.setPen(QPen(QColor(230, 230, 230), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, captionHeight / 2), QPoint(width() - 1, height() - 1)));
}
