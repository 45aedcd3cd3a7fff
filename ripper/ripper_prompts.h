// The main window's messages and Yes/No questions. The window shows them in the skinned
// message box; tests answer them in place of a person.
#pragma once

#include "ripper/ripper_ui.h"

class IRipperPrompts : public IMessageBox {
public:
    // True when the user answers Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption,
                          MessageKind kind) = 0;
};

class CSkinnedPrompts : public IRipperPrompts {
public:
    void Show(const std::string& text, const std::string& caption, MessageKind kind) override;
    bool AskYesNo(const std::string& text, const std::string& caption,
                  MessageKind kind) override;
};
