/*
 * Declares the coloured edit box: a CWnd with one child QLineEdit whose palette carries the text
 * and background colours, which are black on white until they are set.
 */
#pragma once

#include "platform/ui/wnd.h"

#include <QColor>

class QLineEdit;

// An edit box with its own text and background colours (the file-number box).
class CColorEdit : public CWnd {
public:
    explicit CColorEdit(QWidget* parent = nullptr);
    void SetBkColor(QColor colour);
    void SetTextColor(QColor colour);
    QColor BkColor() const { return m_background; }
    void SetLimitText(int characters);
    QLineEdit* Editor() const { return m_editor; }

protected:
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Copies both colours into the editor's Base, Window and Text palette roles and repaints it.
    void ApplyColours();

    QLineEdit* m_editor;
    QColor m_text{0, 0, 0};
    QColor m_background{255, 255, 255};
};
