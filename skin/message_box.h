#pragma once

#include "platform/ui/dialog.h"

#include <QString>

class CSkinButton;
class CSkinLabel;
class CIconStatic;

// Kinds: bits 4 to 7 choose the icon and kind word, the low four bits the buttons.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_YESNO = 0x04;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

// The layout constants and control ids that differ between the two programs' boxes.
struct MessageBoxLayout {
    int captionId, messageId, iconId, closeId;
    int labelExtraWidth; // the label is (W + this) x (H + 2)
    int wideFrom;        // texts at least this wide size the box ...
    int wideExtra;       // ... to W + this; narrower ones give 180
    static const MessageBoxLayout& Ripper();
    static const MessageBoxLayout& Converter();
    // The layout of the program whose resources are loaded.
    static const MessageBoxLayout& Current();
};

// The skinned modal message box: kind word and icon, the text in lines, one or two buttons.
class CMessageBoxDlg : public CDialog {
public:
    static constexpr int kFirstButton = 1;
    static constexpr int kSecondButton = 2;

    CMessageBoxDlg(QWidget* owner, const QString& text, const QString& caption, int kind,
                   const MessageBoxLayout& layout = MessageBoxLayout::Current());

    // Lays the box out as when it opens; DoModal calls it too.
    void Prepare();
    int Result() const { return m_result; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const MessageMap* GetMessageMap() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsYesNo() const { return (m_kind & 0x0F) == MB_YESNO; }
    bool HasTwoButtons() const;
    void OnFirstButton();
    void OnSecondButton();
    void Finish(int result);
    void PlaceControls(int labelWidth, int labelHeight);

    QString m_text;
    QString m_caption;
    int m_kind;
    const MessageBoxLayout& m_layout;
    int m_result = IDCANCEL;
    bool m_prepared = false;
};

// Shows the box modally over the program's main window; returns 1 (OK), 2 (Cancel), 6 (Yes)
// or 7 (No). An empty caption keeps the kind word.
int ShowMessageBox(const QString& text, const QString& caption = {}, int kind = MB_ICONINFORMATION);
