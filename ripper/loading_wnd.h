// The small window that stands over the main window while a disc is being read.
#pragma once

#include "platform/translate.h"
#include "platform/ui/dialog.h"

class CLoadingWnd : public CDialog {
public:
    static constexpr int IDC_TEXT = 1000;
    static constexpr const char* kText =
        TRANSLATE_NOOP("CLoadingWnd", "Loading movies from DVD Disc,please wait...");

    explicit CLoadingWnd(CWnd* owner);

    // Shows the window centred over its owner and draws it at once: the disc is read on this
    // thread right after.
    void ShowOver();

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    CWnd* m_owner;
};
