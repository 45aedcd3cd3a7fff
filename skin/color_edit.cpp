/*
 * Keeps a frameless QLineEdit over the whole window and keeps the window's text and the editor's
 * text in step both ways. Typing copies the edited text into the window's text and sends EN_CHANGE
 * to the parent. A WM_SETTEXT from the program sets the editor first. The two colours are kept in
 * members and pushed into the editor's palette whenever either one changes.
 */
#include "skin/color_edit.h"

#include <QLineEdit>

CColorEdit::CColorEdit(QWidget* parent) : CWnd(parent), m_editor(new QLineEdit(this)) {
    m_editor->setFrame(false);
    setFocusProxy(m_editor);
    // The base DefWindowProc is called by name, which skips this class's override, so typed text
    // is not written back into the editor a second time.
    QObject::connect(m_editor, &QLineEdit::textEdited, m_editor, [this](const QString& text) {
        CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
        NotifyParent(EN_CHANGE);
    });
    ApplyColours();
}

void CColorEdit::PreSubclassWindow() {
    m_editor->setText(GetWindowText());
}

void CColorEdit::SetBkColor(QColor colour) {
    m_background = colour;
    ApplyColours();
}

void CColorEdit::SetTextColor(QColor colour) {
    m_text = colour;
    ApplyColours();
}

void CColorEdit::SetLimitText(int characters) {
    m_editor->setMaxLength(characters);
}

void CColorEdit::ApplyColours() {
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, m_background);
    palette.setColor(QPalette::Window, m_background);
    palette.setColor(QPalette::Text, m_text);
    m_editor->setPalette(palette);
    m_editor->update();
}

LRESULT CColorEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        m_editor->setText(*reinterpret_cast<const QString*>(lParam));
        // The limit applies to what is typed; what the program sets is shown as the box keeps it.
        const QString kept = m_editor->text();
        return CWnd::DefWindowProc(message, wParam, reinterpret_cast<LPARAM>(&kept));
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CColorEdit::resizeEvent(QResizeEvent* event) {
    m_editor->setGeometry(rect());
    CWnd::resizeEvent(event);
}
