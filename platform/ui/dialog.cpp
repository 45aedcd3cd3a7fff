/*
 * Routes the ways of ending the dialog to OnOK or OnCancel: Enter and Escape call them directly,
 * and a close request on a modal dialog becomes WM_CLOSE, which DefWindowProc answers with
 * OnCancel.
 */
#include "platform/ui/dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

CDialog::CDialog(QWidget* parent) : CWnd(parent) {
    // Dialogs are borderless top-level windows; a parent only owns them.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        OnCancel();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        return;
    case Qt::Key_Escape:
        OnCancel();
        return;
    default:
        CWnd::keyPressEvent(event);
    }
}

void CDialog::closeEvent(QCloseEvent* event) {
    if (IsModal()) {
        // The close is refused so that the modal dialog ends through OnCancel and EndDialog
        // instead.
        event->ignore();
        SendMessage(WM_CLOSE);
        return;
    }
    CWnd::closeEvent(event);
}
