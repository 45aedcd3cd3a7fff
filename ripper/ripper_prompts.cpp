/*
 * Shows the main window's messages and Yes/No questions in the skinned message box, turning each
 * message kind into that box's icon flag.
 */
#include "ripper/ripper_prompts.h"

#include "skin/message_box.h"

namespace {

// Information, and any value outside the four kinds, falls through to the information icon.
int IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Question:
        return MB_ICONQUESTION;
    case MessageKind::Warning:
        return MB_ICONWARNING;
    case MessageKind::Error:
        return MB_ICONERROR;
    case MessageKind::Information:
        break;
    }
    return MB_ICONINFORMATION;
}

} // namespace

void CSkinnedPrompts::Show(const std::string& text, const std::string& caption,
                           MessageKind kind) {
    ShowMessageBox(QString::fromStdString(text), QString::fromStdString(caption), IconOf(kind));
}

bool CSkinnedPrompts::AskYesNo(const std::string& text, const std::string& caption,
                               MessageKind kind) {
    // Only IDYES counts as Yes; any other result of the box reads as No.
    return ShowMessageBox(QString::fromStdString(text), QString::fromStdString(caption),
                          IconOf(kind) | MB_YESNO) == IDYES;
}
