#pragma once

#include "platform/ui/wnd.h"
#include "skin/choice_edit_session.h"
#include "skin/popup_list_ctrl.h"

#include <QPointer>
#include <functional>
#include <optional>

// The in-place choice editor of the title list: a drop-down list over one cell, opened at
// once, that hands its result back when it loses the focus and then goes away. Enter and
// Escape are its own, never the dialog's.
class CCstmComboBox : public CWnd {
public:
    using EndOfEdit = std::function<void(const std::optional<std::string>&)>;
    static constexpr int kDropDownHeight = 80;

    CCstmComboBox(QWidget* list, int id, const QRect& cell, std::vector<std::string> choices,
                  const std::string& cellText, EndOfEdit done);
    ~CCstmComboBox() override;

    const CChoiceEditSession& Session() const { return m_session; }
    bool IsDroppedDown() const;
    void ShowDropDown(bool show);
    CPopupListCtrl* PopupList() const { return m_popup; }
    // Closes the editor without handing anything back.
    void Dismiss();
    // The popup list's selection changed (a click, or a key in it).
    void OnPopupSelection(int index);

    bool PreTranslateMessage(MSG* msg) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish();
    void GiveFocusBack();

    CChoiceEditSession m_session;
    EndOfEdit m_done;
    QPointer<CPopupListCtrl> m_popup;
    QPointer<QWidget> m_list;
    bool m_finished = false;
};
