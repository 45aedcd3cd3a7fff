#pragma once

#include "platform/ui/wnd.h"

// The labels of the skinned windows: bold text over the parent's background, one line per
// line feed, left, centred or right as the control's style says.
class CSkinLabel : public CWnd {
public:
    static constexpr int kBufferSize = 1024;

    explicit CSkinLabel(QWidget* parent = nullptr);
    int LineCount() const { return m_lineCount; }
    QString Text() const { return m_buffer; }

protected:
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_buffer;
    int m_lineCount = 1;
};
