// The conversion progress window: what is being converted, how far it is and how long it will
// still take, with Cancel (which asks first) and a minimise button. It stands over the main
// window, whose controls take no input while it is open; the main window itself is not
// blocked, so the window manager's close request still reaches it. Cancel and a close
// request reach the main window as WM_RIPPER_CANCEL.
#pragma once

#include "platform/ui/dialog.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <string>
#include <vector>

class CSkinProgressBar;
class IRipperPrompts;

inline constexpr unsigned WM_RIPPER_CANCEL = 5119;

class CProgressWnd : public CDialog {
public:
    enum ControlId {
        IDC_PROGRESS_AREA = 1081,
        IDC_OPERATION = 1084,
        IDC_FIGURES = 1078,
        IDC_LINE = 1057,
        IDC_CANCEL = 1080,
        IDC_MINIMIZE = 1087
    };
    static constexpr int kBackgroundBitmap = 166;
    static constexpr int kBarBitmap = 186;
    static constexpr QSize kSize{384, 114};

    // `owner` is the main window, which gets WM_RIPPER_CANCEL.
    CProgressWnd(CWnd* owner, IRipperPrompts& prompts);

    // Shows the window centred over its owner with the operation text, the bar at 0 and no
    // figures yet.
    void Open(const std::string& operation);
    void Update(int barPosition, const std::string& figures);
    void Close();

    CSkinProgressBar* Bar() const { return m_bar; }

protected:
    // Enter does nothing; Escape is the Cancel button.
    void OnOK() override {}
    void OnCancel() override { OnCancelButton(); }
    const MessageMap* GetMessageMap() const override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCancelButton();
    void OnMinimizeButton();
    void SkinButtons();
    void CentreOverOwner();
    void DisableOwnerControls();
    void EnableOwnerControls();

    CWnd* m_owner;
    std::vector<QPointer<QWidget>> m_disabled; // the owner's controls this window disabled
    IRipperPrompts& m_prompts;
    CSkinProgressBar* m_bar = nullptr;
    QPixmap m_background;
};
