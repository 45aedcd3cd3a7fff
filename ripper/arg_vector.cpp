/*
 * Keeps the arguments as strings, with the program name in slot 0 after construction and after
 * Clear, and builds a null-terminated char* array over them on demand.
 */
#include "ripper/arg_vector.h"

namespace {

// Slot 0 names the program for the engine's messages.
constexpr const char* kProgramName = "dravik";

} // namespace

CArgVector::CArgVector() {
    Clear();
}

bool CArgVector::AddOption(const std::string& option, const std::string& value) {
    // The check covers the whole pair, so a pair needing 2 slots when Count is 99 is refused
    // outright and an option is never added without its value.
    int needed = (option.empty() ? 0 : 1) + (value.empty() ? 0 : 1);
    if (Count() + needed > kMaxSlots)
        return false;
    if (!option.empty())
        m_arguments.push_back(option);
    if (!value.empty())
        m_arguments.push_back(value);
    return true;
}

void CArgVector::Clear() {
    m_arguments.assign(1, kProgramName);
}

std::vector<std::string> CArgVector::Arguments() const {
    return {m_arguments.begin() + 1, m_arguments.end()};
}

char** CArgVector::Argv() {
    m_argv.clear();
    for (std::string& argument : m_arguments)
        m_argv.push_back(argument.data());
    m_argv.push_back(nullptr);
    return m_argv.data();
}
