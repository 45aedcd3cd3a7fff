// The About window: the program's name and version and the licences of the libraries it is
// built on.
#pragma once

#include "platform/ui/dialog.h"

class CAboutDlg : public CDialog {
public:
    enum ControlId { IDC_CAPTION = 1051, IDC_TEXT = 1053, IDC_CLOSE = 1052 };

    explicit CAboutDlg(QWidget* owner);

    // The text the window shows.
    static QString AboutText();

protected:
    void OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnCloseButton() { EndDialog(IDOK); }
};
