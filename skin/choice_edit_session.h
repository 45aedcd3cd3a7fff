#pragma once

#include <optional>
#include <string>
#include <vector>

// What the in-place choice editor decides, apart from drawing: which choice it opens on, and
// what it hands back when it closes.
//
// It opens on the choice equal to the cell's text; only when no choice is equal does it fall
// back to the first choice that begins with the text (ignoring case). It hands back only a
// choice the user picked, and nothing after Escape, so two tracks with the same name, or one
// name that begins another, never change a cell the user did not change.
class CChoiceEditSession {
public:
    CChoiceEditSession(std::vector<std::string> choices, const std::string& cellText);

    const std::vector<std::string>& Choices() const { return m_choices; }
    // The choice highlighted now, -1 when none.
    int Selected() const { return m_selected; }
    // The user picked a choice (a click in the list, Enter, or an arrow key in it).
    void Pick(int index);
    // Escape: whatever was picked is dropped.
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    // The text to store in the cell when the editor closes; none when nothing is to change.
    std::optional<std::string> Result() const;

    static int Preselect(const std::vector<std::string>& choices, const std::string& cellText);

private:
    std::vector<std::string> m_choices;
    int m_selected = -1;
    bool m_picked = false;
    bool m_cancelled = false;
};
