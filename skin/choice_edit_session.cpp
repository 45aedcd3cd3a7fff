/*
 * Keeps the state of choosing one string from a fixed list for a cell. The constructor preselects
 * the choice matching the cell's text, and Pick records a valid choice. Result yields the chosen
 * string only after a pick has been made and while the session is not cancelled.
 */
#include "skin/choice_edit_session.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
    if (start.size() > text.size())
        return false;
    return std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

CChoiceEditSession::CChoiceEditSession(std::vector<std::string> choices,
                                       const std::string& cellText)
    : m_choices(std::move(choices)), m_selected(Preselect(m_choices, cellText)) {}

int CChoiceEditSession::Preselect(const std::vector<std::string>& choices,
                                  const std::string& cellText) {
    // An exact, case-sensitive match wins. Otherwise the first choice that starts with the cell
    // text ignoring case is used, so "mp" preselects "MP3" when it comes before "mpeg".
    const auto exact = std::find(choices.begin(), choices.end(), cellText);
    if (exact != choices.end())
        return static_cast<int>(exact - choices.begin());
    // Empty text would be a prefix of every choice, so it preselects nothing.
    if (cellText.empty())
        return -1;
    const auto begins = std::find_if(choices.begin(), choices.end(), [&](const std::string& c) {
        return StartsWithIgnoringCase(c, cellText);
    });
    return begins == choices.end() ? -1 : static_cast<int>(begins - choices.begin());
}

void CChoiceEditSession::Pick(int index) {
    // An out-of-range index leaves both the selection and the picked flag unchanged.
    if (index < 0 || index >= static_cast<int>(m_choices.size()))
        return;
    m_selected = index;
    m_picked = true;
}

std::optional<std::string> CChoiceEditSession::Result() const {
    if (m_cancelled || !m_picked)
        return std::nullopt;
    return m_choices[static_cast<size_t>(m_selected)];
}
