/*
 * Shows a path on the skin's edit face and hands it out as a QString or as UTF-8 in a caller's
 * buffer. The face is copied from the skin table when the box is built.
 */
#include "skin/skin_path_box.h"

#include "skin/skin_font.h"
#include "skin/skin_table.h"

#include <QPainter>
#include <cstring>

CSkinPathBox::CSkinPathBox(QWidget* parent) : CWnd(parent), m_face(Skin().editBack) {
    setFont(SkinFont(12, false));
}

void CSkinPathBox::PreSubclassWindow() {
    m_text.clear();
}

void CSkinPathBox::SetText(const QString& text) {
    m_text = text;
    update();
}

bool CSkinPathBox::GetText(char* buffer, std::size_t capacity) const {
    const QByteArray bytes = m_text.toUtf8();
    // The buffer must hold the terminating zero too, so a 10-byte path needs a capacity of 11.
    if (!buffer || static_cast<std::size_t>(bytes.size()) >= capacity)
        return false;
    std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return true;
}

void CSkinPathBox::Enable(bool on) {
    setEnabled(on);
    update();
}

void CSkinPathBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The face is drawn one pixel inside the box, so the outer pixel ring stays unpainted.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    painter.drawPixmap(rect(), m_face);
    painter.setFont(font());
    painter.setPen(Qt::black);
    const int textHeight = painter.fontMetrics().height();
    // The very wide rectangle keeps a long path from wrapping or being elided, so the clip cuts it
    // at the right edge instead.
    painter.drawText(QRect(3, (height() - textHeight) / 2, 1 << 20, textHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text);
}
