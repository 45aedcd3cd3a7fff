// A drop-down list of texts (no editing), as the drive list of the movie manager uses it.
// Choosing an entry tells the parent with CBN_SELCHANGE.
#pragma once

#include "platform/ui/wnd.h"

class QComboBox;

class CDropDownList : public CWnd {
public:
    explicit CDropDownList(QWidget* parent = nullptr);

    void ResetContent();
    int AddString(const QString& text);
    int GetCount() const;
    QString GetLBText(int index) const;
    // -1 selects nothing.
    void SetCurSel(int index);
    int GetCurSel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* m_box;
};
