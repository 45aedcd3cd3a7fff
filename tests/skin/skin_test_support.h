#pragma once

#include "platform/ui/wnd.h"

#include <QImage>
#include <QPainter>
#include <vector>

// One message a TestParent received. For WM_NOTIFY the header's sender and code are kept,
// since the header itself lives only as long as the call.
struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CWnd* from = nullptr; // WM_NOTIFY: the header's sender; WM_COMMAND: the control
    int code = 0;         // WM_NOTIFY: the header's code; WM_COMMAND: the high word
};

// A parent window with a plain background of one colour that records every message its
// controls send it, and the commands apart.
class TestParent : public CWnd {
public:
    explicit TestParent(QColor background = QColor(40, 90, 160)) : m_background(background) {
        resize(300, 200);
    }
    std::vector<std::pair<int, int>> commands; // (id, code)
    std::vector<ReceivedMessage> messages;

    // The received messages with this number, in order.
    std::vector<ReceivedMessage> Received(UINT message) const {
        std::vector<ReceivedMessage> found;
        for (const ReceivedMessage& m : messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ReceivedMessage received{message, wParam, lParam};
        if (message == WM_COMMAND) {
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            received.from = reinterpret_cast<CWnd*>(lParam);
            received.code = HIWORD(wParam);
        } else if (message == WM_NOTIFY && lParam) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            received.from = header->hwndFrom;
            received.code = header->code;
        }
        messages.push_back(received);
        return CWnd::WindowProc(message, wParam, lParam);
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
