/*
 * Paints a gauge as a shaded vertical cylinder, with the empty share of the range as an upper
 * segment and the filled share as a lower one, and the total and remaining megabytes written
 * across it. Each setter stores its value and repaints only when asked. SetRange clamps the old
 * position again through SetPos. paintEvent takes both segment heights from Percent, and
 * DrawSegment builds each segment from a curved body, a gradient highlight and elliptic caps.
 */
#include "pspmanager/cylinder_gauge.h"

#include "platform/ui/system_colors.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int kCap = 10; // height of the elliptic caps

// Half of each channel plus the channel times the factor, capped at 255, with alpha kept. Example:
// red 200 at 0.4 gives 100 + 80 = 180.
QColor scaled(QColor colour, double factor) {
    auto part = [factor](int value) { return std::min(255, value / 2 + int(value * factor)); };
    return QColor(part(colour.red()), part(colour.green()), part(colour.blue()), colour.alpha());
}

} // namespace

CCylinderGauge::CCylinderGauge(QWidget* parent) : CWnd(parent) {
    m_background = GetSysColor(SysColor::ButtonFace);
    m_caption = GetSysColor(SysColor::ButtonText);
}

void CCylinderGauge::SetRange(int64_t low, int64_t high) {
    m_low = low;
    m_high = high;
    // Clamping the old position again means a range that shrinks below it moves the gauge to the
    // new bound.
    SetPos(m_position);
}

void CCylinderGauge::SetPos(int64_t position) {
    // std::clamp needs its lower bound not above its upper one, so min and max keep that true even
    // when low exceeds high.
    m_position = std::clamp(position, std::min(m_low, m_high), std::max(m_low, m_high));
    update();
}

void CCylinderGauge::SetFilledColor(QColor colour, bool redraw) {
    m_filled = colour;
    Redraw(redraw);
}
void CCylinderGauge::SetEmptyColor(QColor colour, bool redraw) {
    m_empty = colour;
    Redraw(redraw);
}
void CCylinderGauge::SetShowCaption(bool show, bool redraw) {
    m_showCaption = show;
    Redraw(redraw);
}
void CCylinderGauge::SetTransparent(bool redraw) {
    m_transparent = true;
    Redraw(redraw);
}
void CCylinderGauge::SetTooltip(const QString& text, bool activate) {
    setToolTip(activate ? text : QString());
}

void CCylinderGauge::Redraw(bool redraw) {
    if (redraw)
        update();
}

int CCylinderGauge::Percent() const {
    // The result is truncated toward zero. Example: low 0, high 200, position 50 gives 25.
    const double span = m_high == m_low ? 1.0 : std::abs(double(m_high) - double(m_low));
    return int((double(m_position) - double(m_low)) * (100.0 / span));
}

QString CCylinderGauge::CaptionText() const {
    // Dividing by 1048576 shows byte counts as megabytes. The second figure is the part of the
    // range above the position.
    return QCoreApplication::translate("CCylinderGauge", "Total\n%1MB\n\n%2MB\nFree")
        .arg(double(m_high) / 1048576.0, 0, 'f', 2)
        .arg(double(m_high - m_position) / 1048576.0, 0, 'f', 2);
}

void CCylinderGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, width() - 1, height() - 1);
    if (!m_transparent)
        painter.fillRect(rect(), m_background);
    // Leaves kCap rows above the body for the top cap and one more row, matching the width()-1
    // used for the rectangles. Example: height 111 gives a body of 100, so at 25% the filled part
    // is 25 rows and the empty part 75.
    const int bodyHeight = height() - 11;
    const int p = Percent();
    const int filledHeight = int(bodyHeight * 0.01 * p);
    const int emptyHeight = bodyHeight - filledHeight;
    // The empty segment is drawn first and on top. Its bottom cap is needed only at 0%, when no
    // filled segment's top cap covers that place. Only its top cap is outlined, since that is the
    // cylinder's top.
    DrawSegment(painter, QRectF(0, kCap, width() - 1, emptyHeight), m_empty, p == 0, true);
    if (p != 0)
        DrawSegment(painter, QRectF(0, kCap + emptyHeight, width() - 1, filledHeight), m_filled,
                    false, false);
    if (m_drawOutlines) {
        painter.setPen(QPen(m_outline, 1));
        painter.setBrush(Qt::NoBrush);
        // Strokes the top cap's outline again so that it stays visible.
        painter.drawEllipse(QRectF(0, 0, width() - 1, kCap));
    }
    if (m_showCaption) {
        // Uses the parent's font when there is a parent.
        QFont font = parentWidget() ? parentWidget()->font() : this->font();
        painter.setFont(font);
        painter.setPen(m_caption);
        painter.drawText(whole, Qt::AlignCenter, CaptionText());
    }
}

// A cylinder segment: a body between the lower halves of its top and bottom caps, with a
// highlight across its width, then the caps.
void CCylinderGauge::DrawSegment(QPainter& painter, QRectF segment, QColor colour, bool bottomCap,
                                 bool outlineTopCap) const {
    const QRectF top(segment.x(), segment.y() - kCap, segment.width(), kCap);
    const QRectF bottom(segment.x(), segment.bottom() - kCap, segment.width(), kCap);
    QPainterPath body;
    // The path runs along the lower half of the top cap from right to left, then along the lower
    // half of the bottom cap back to the right. The body's upper edge is therefore curved like the
    // cap drawn over it.
    body.arcMoveTo(top, 0);
    body.arcTo(top, 0, -180);
    body.arcTo(bottom, 180, 180);
    body.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(body, colour);
    // The gradient runs from right to left, so its bright point at 0.7 lies 30% of the width from
    // the left edge.
    QLinearGradient highlight(segment.topRight(), segment.topLeft());
    const QColor grey(0x80, 0x80, 0x80, 0x64);
    const QColor white(0xFF, 0xFF, 0xFF, 0x64);
    // A bell across the width: brightest at 70 %.
    highlight.setColorAt(0.0, grey);
    highlight.setColorAt(0.7, white);
    highlight.setColorAt(1.0, grey);
    painter.fillPath(body, highlight);
    const QPen outline(m_outline, 1);
    if (m_drawOutlines)
        painter.strokePath(body, outline);
    // Bottom caps use factor 0.2 and top caps 0.4, so a bottom cap is shaded darker than a top
    // one.
    if (bottomCap) {
        painter.setBrush(scaled(colour, 0.2));
        painter.setPen(m_drawOutlines ? outline : QPen(Qt::NoPen));
        painter.drawEllipse(bottom);
    }
    painter.setBrush(scaled(colour, 0.4));
    painter.setPen(m_drawOutlines && outlineTopCap ? outline : QPen(Qt::NoPen));
    painter.drawEllipse(top);
}
