#pragma once

#include "platform/ui/wnd.h"

// A dialog window: Enter and Escape reach OnOK and OnCancel (unless a control takes them),
// and closing it is a cancel.
class CDialog : public CWnd {
public:
    explicit CDialog(QWidget* parent = nullptr);

protected:
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
