/*
 * Draws a progress bar in its own window laid over a placeholder control. It builds a strip of
 * nine pieces from a bitmap, computes through ProgressPieces which pieces the current position
 * shows, and repaints only when that result changes. A timer calls Refresh, which moves the bar
 * onto the placeholder whenever the placeholder has moved.
 */
#include "skin/skin_progress_bar.h"

#include "platform/ui/resources.h"
#include "skin/sunken_frame.h"

#include <QPainter>
#include <algorithm>

CSkinProgressBar::CSkinProgressBar(CWnd* placeholder, int maximum, int bitmapId)
    : CWnd(placeholder ? placeholder->parentWidget() : nullptr), m_placeholder(placeholder),
      m_max(maximum) {
    setCursor(Qt::WaitCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The bar takes its geometry before BuildPieces, which reads height() for the piece height.
    if (placeholder)
        setGeometry(placeholder->geometry());
    BuildPieces(bitmapId);
    show();
    SetTimer(kFollowTimer, kFollowMs);
}

// The bitmap is stretched to the inner height (without blending, so the see-through green
// leaves no fringe) and cut into nine pieces; pure green, our
// see-through colour, shows what lies under a piece.
void CSkinProgressBar::BuildPieces(int bitmapId) {
    const QImage bitmap = LoadBitmapImage(bitmapId);
    // Two pixels are left for the frame.
    const int innerHeight = std::max(1, height() - 2);
    const int pieceWidth = bitmap.width() / 9;
    if (bitmap.isNull() || pieceWidth <= 0)
        return;
    const QImage stretched =
        bitmap.scaled(bitmap.width(), innerHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_pieces.Create(pieceWidth, innerHeight);
    // Columns beyond nine whole pieces are dropped.
    m_pieces.Add(stretched.copy(0, 0, pieceWidth * 9, innerHeight), kSeeThroughColour);
}

int CSkinProgressBar::SetRange(int minimum, int maximum, int step, bool rescale, bool redraw) {
    // Rescaling maps the position proportionally: 50 in 0..100 becomes 100 in 0..200. 64-bit
    // arithmetic keeps the product from overflowing.
    if (rescale && m_max != m_min) {
        const long long span = static_cast<long long>(maximum) - minimum;
        m_pos = static_cast<int>(minimum + (static_cast<long long>(m_pos) - m_min) * span /
                                               (static_cast<long long>(m_max) - m_min));
    }
    m_min = minimum;
    m_max = maximum;
    m_step = step;
    if (redraw)
        Refresh();
    return 1;
}

int CSkinProgressBar::SetPos(int position, bool redraw) {
    const int previous = m_pos;
    // A reversed range pins the position to m_min; 150 in 0..100 becomes 100.
    m_pos = std::clamp(position, m_min, std::max(m_min, m_max));
    if (redraw)
        Refresh();
    return previous;
}

ProgressPieces CSkinProgressBar::Geometry() const {
    return ProgressPieces::Compute(ClientRect().width(), PieceWidth(), m_pos, m_min, m_max);
}

void CSkinProgressBar::Refresh() {
    if (m_placeholder) {
        const QRect target = m_placeholder->geometry();
        // Sizes of 2 or less are ignored, since they leave no room inside the frame.
        if (target != geometry() && target.width() > 2 && target.height() > 2) {
            setGeometry(target);
            update();
            return;
        }
    }
    const ProgressPieces now = Geometry();
    // A redraw happens only when the end or last piece would change, or when there are no pieces
    // at all.
    if (now.end != m_painted.end || now.last != m_painted.last || now.pieces.empty())
        update();
}

void CSkinProgressBar::OnTimer(UINT_PTR id) {
    if (id == kFollowTimer)
        Refresh();
}

void CSkinProgressBar::paintEvent(QPaintEvent*) {
    const QRect client = ClientRect();
    m_painted = Geometry();
    QPainter painter(this); // into the window's back buffer
    painter.fillRect(client, palette().color(QPalette::Window));
    painter.setClipRect(client);
    for (const ProgressPieces::Piece& piece : m_painted.pieces)
        m_pieces.Draw(painter, piece.index, client.topLeft() + QPoint(piece.x, 0));
    painter.setClipping(false);
    // Grey over white draws the sunken edge.
    DrawFrame(painter, rect(), QColor(128, 128, 128), Qt::white); // the static edge
}
