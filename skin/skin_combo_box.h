#pragma once

#include "platform/ui/wnd.h"

#include <QPixmap>
#include <QString>
#include <vector>

class CSkinComboDropDown;

// A drop-down list box drawn from the skin: the closed box is a face strip, the selected text
// and an arrow; the list opens in a CSkinComboDropDown. The owner fills and reads it with the
// standard combo-box messages (CB_ADDSTRING, CB_GETCURSEL, ...) and hears CBN_SELCHANGE.
// Entries have no fixed limit.
class CSkinComboBox : public CWnd {
public:
    static constexpr int kFaceHeight = 18;

    explicit CSkinComboBox(QWidget* parent = nullptr);

    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetCurSel() const { return m_selection; }
    // Sets the selection without telling the owner; -1 clears it. CB_ERR for a bad index.
    int SetCurSel(int index);
    QString GetLBText(int index) const;
    int FindStringExact(const QString& text, int after = -1) const;
    LPARAM GetItemData(int index) const;
    int SetItemData(int index, LPARAM data);

    // Sets the selection from code: only when it differs; no notification.
    void SetCurrentEntry(int index);
    // A choice of the user's: the owner is always told (posted CBN_SELCHANGE), even when the
    // entry was already selected.
    void ChooseEntry(int index);
    void OpenDropDown();
    void CloseDropDown();
    bool IsDroppedDown() const;
    CSkinComboDropDown* DropDown() const { return m_dropDown; }

    // The height the drop-down may take before it scrolls (the list height of the dialog
    // template); by default ten entries + 5.
    void SetDroppedHeight(int height) { m_droppedHeight = height; }
    int GetDroppedHeight() const;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        QString text;
        LPARAM data = 0;
        int width = -1; // of the text in the box's font, measured when first needed
    };
    bool ValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    void OnKeyDown(int key);
    bool IsInside(const CWnd* wnd) const;

    std::vector<Entry> m_entries;
    int m_selection = -1;
    int m_droppedHeight = 0;
    QPixmap m_face;
    QPixmap m_arrow;
    CSkinComboDropDown* m_dropDown;
};
