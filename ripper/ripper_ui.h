// What the ripper's logic asks of its windows: messages and dialogs.
// The main window answers with its skinned controls; tests answer with recorders.
#pragma once

#include <optional>
#include <string>

enum class MessageKind { Information, Question, Warning, Error };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void Show(const std::string& text, const std::string& caption, MessageKind kind) = 0;
};

class IRipperDialogs {
public:
    virtual ~IRipperDialogs() = default;
    // A chooser for a disc with `title`: a folder, a drive or an image file; nothing when
    // cancelled.
    virtual std::optional<std::string> BrowseForDisc(const std::string& title) = 0;
    // The loading window shown while a disc is read.
    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
};
