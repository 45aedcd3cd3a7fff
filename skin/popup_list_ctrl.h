#pragma once

#include "platform/ui/wnd.h"
#include "skin/wheel_steps.h"

#include <string>
#include <vector>

class CCstmComboBox;

// The drop-down list of the choice editor: one row per choice with grid lines, full-row
// selection and hot tracking. It never takes the focus, so the editor keeps it while the
// user picks. It stands in the list's window, above everything, under the editor's cell.
class CPopupListCtrl : public CWnd {
public:
    CPopupListCtrl(QWidget* window, CCstmComboBox* combo, const std::vector<std::string>& choices);

    int GetCurSel() const { return m_selected; }
    void SetCurSel(int index);
    int GetHotItem() const { return m_hot; }
    int RowHeight() const;
    int ItemAt(QPoint point) const; // -1 outside every row
    void EnsureVisible(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CCstmComboBox* m_combo;
    std::vector<QString> m_choices;
    int m_selected = -1;
    int m_hot = -1;
    int m_top = 0;
    CWheelSteps m_wheel;
};
