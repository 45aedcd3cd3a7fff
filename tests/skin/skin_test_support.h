#pragma once

#include "platform/ui/wnd.h"

#include <QImage>
#include <QPainter>
#include <vector>

// A parent window with a plain background of one colour that records the commands its
// controls send.
class TestParent : public CWnd {
public:
    explicit TestParent(QColor background = QColor(40, 90, 160)) : m_background(background) {
        resize(300, 200);
    }
    std::vector<std::pair<int, int>> commands; // (id, code)

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_background); }

private:
    QColor m_background;
};

// What the user sees of a control: the window's picture cut to the control's rectangle.
inline QImage Shot(QWidget* control) {
    return control->window()
        ->grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(control->geometry());
}
