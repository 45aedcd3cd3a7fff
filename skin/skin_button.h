/*
 * Declares the skinned button: return codes of its setters, four image alignments and the indexes
 * of six colour slots, then setters that change the look and repaint when asked. The state flags
 * at the end are set by input events and messages and read by paintEvent.
 */
#pragma once

#include "platform/ui/wnd.h"

#include <QColor>
#include <QPixmap>
#include <array>

// The skinned push button of every window: push button, check box or icon button, drawn by
// itself with icons or masked bitmaps, six colours, four alignments, hot tracking and a
// transparent face copied from the parent.
class CSkinButton : public CWnd {
public:
    // SetAlign and SetColor change nothing when they fail; SetIcons and SetBitmaps store the
    // images even when returning BTNST_INVALIDRESOURCE.
    enum Result {
        BTNST_OK = 0,
        BTNST_INVALIDRESOURCE = 1,
        BTNST_INVALIDINDEX = 3,
        BTNST_INVALIDALIGN = 4
    };
    // Where the image sits against the caption: left, top, right, or at the margins under the
    // text; with no caption the image is centred regardless.
    enum Align {
        ST_ALIGN_HORIZ = 0,
        ST_ALIGN_VERT = 1,
        ST_ALIGN_HORIZ_RIGHT = 2,
        ST_ALIGN_OVERLAP = 3
    };
    // IN is hot or pressed, OUT is normal, FOCUS is focused but neither; BK slots fill the face,
    // FG slots colour the caption.
    enum ColorIndex {
        BTNST_COLOR_BK_IN = 0,
        BTNST_COLOR_FG_IN = 1,
        BTNST_COLOR_BK_OUT = 2,
        BTNST_COLOR_FG_OUT = 3,
        BTNST_COLOR_BK_FOCUS = 4,
        BTNST_COLOR_FG_FOCUS = 5
    };

    explicit CSkinButton(QWidget* parent = nullptr);

    // Icon 1 is shown when hot or pressed (a check box: when checked), icon 2 otherwise.
    int SetIcons(int hotIcon, int normalIcon);
    int SetIcons(const QPixmap& hotIcon, const QPixmap& normalIcon);
    // Bitmaps drawn through a mask: pixels of the transparent colour show the face.
    int SetBitmaps(int bitmap1, QColor transparent1, int bitmap2 = 0, QColor transparent2 = {});
    void SetTransparent(bool redraw = true);
    void SetFlat(bool flat, bool redraw = true);
    void SetDrawBorder(bool on, bool redraw = true);
    int SetAlign(int align, bool redraw = true);
    int SetColor(int index, QColor colour, bool redraw = true);
    // at() throws for an index outside 0 to 5, unlike SetColor, which returns an error code.
    QColor GetColor(int index) const { return m_colors.at(index); }
    void SetDefaultColors(bool redraw = true);
    int SetCheck(bool checked, bool redraw = true);
    bool GetCheck() const { return m_checked; }
    void SetTooltipText(const QString& text, bool activate = true);
    void SetBtnCursor(const QCursor& cursor);
    // On by default: hover then lights the button even while its window is inactive.
    void SetTrackAnyWindow(bool on) { m_trackAnyWindow = on; }
    void SetPressedOffset(QPoint offset) { m_pressedOffset = offset; }

    bool IsHot() const { return m_hot; }
    bool IsCheckBox() const { return m_checkBoxMode; }
    bool IsDefault() const { return m_default; }
    // True only while a press is held and the pointer is still inside the button.
    bool IsPressed() const { return m_mouseDown && m_pointerInside; }

protected:
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnClicked();
    void SetHot(bool hot);
    void TakeParentCopy();
    void DrawFace(QPainter& painter, QRect& rect, bool pressed, bool focused);
    void DrawBorder(QPainter& painter, QRect rect, bool pressed);
    QRect DrawImage(QPainter& painter, bool pressed, bool checkedOrHot);
    void DrawCaption(QPainter& painter, QRect area, bool pressed);

    bool m_flat = true;
    bool m_drawBorder = true;
    bool m_transparent = false;
    // Parent background under the button, empty until the first transparent paint and cleared
    // again on colour changes.
    QPixmap m_parentCopy;
    int m_align = ST_ALIGN_HORIZ;
    // Gap from the edge for an aligned image; also the image position for ST_ALIGN_OVERLAP.
    QPoint m_margins{3, 3};
    QPoint m_pressedOffset{1, 1};
    std::array<QColor, 6> m_colors;
    QPixmap m_image1;
    QPixmap m_image2;
    // Set only from the window style in PreSubclassWindow.
    bool m_checkBoxMode = false;
    bool m_checked = false;
    bool m_default = false;
    bool m_hot = false;
    bool m_trackAnyWindow = true;
    bool m_mouseDown = false;
    bool m_pointerInside = false;
};
