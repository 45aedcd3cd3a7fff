#pragma once

#include "platform/ui/image_list.h"
#include "platform/ui/wnd.h"
#include "skin/progress_pieces.h"

#include <QPointer>

// The progress bar of the conversion window: a window of its own laid over a placeholder
// control, drawn from the nine pieces of a bar bitmap, that follows the placeholder when it
// moves (checked every 500 ms).
class CSkinProgressBar : public CWnd {
public:
    static constexpr UINT_PTR kFollowTimer = 0x5B;
    static constexpr int kFollowMs = 500;

    CSkinProgressBar(CWnd* placeholder, int maximum, int bitmapId);

    // Returns 0 when the bar has no window, 1 otherwise.
    int SetRange(int minimum, int maximum, int step, bool rescale, bool redraw);
    // Clamps and stores the position; returns the previous one.
    int SetPos(int position, bool redraw);
    int GetPos() const { return m_pos; }
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    int PieceWidth() const { return m_pieces.GetImageSize().width(); }
    // The pieces as the last painting placed them, in the bar's client coordinates.
    const ProgressPieces& LastPainted() const { return m_painted; }
    // Moves onto the placeholder when it moved, or redraws when the picture would change.
    void Refresh();

protected:
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildPieces(int bitmapId);
    QRect ClientRect() const { return rect().adjusted(1, 1, -1, -1); }
    ProgressPieces Geometry() const;

    QPointer<CWnd> m_placeholder;
    int m_min = 0, m_max = 100, m_step = 1, m_pos = 0;
    CImageList m_pieces;
    ProgressPieces m_painted;
};
