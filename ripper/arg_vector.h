// The engine's argument vector: slot 0 is a program name, the arguments follow, and the slot
// after the last one is null when the vector is handed over.
#pragma once

#include <string>
#include <vector>

class CArgVector {
public:
    static constexpr int kMaxSlots = 100;

    CArgVector();

    // Appends `option` unless it is empty, then `value` unless it is empty. Returns false, and
    // adds nothing, when the vector would need more than kMaxSlots slots.
    bool AddOption(const std::string& option, const std::string& value);

    // Back to slot 0 only.
    void Clear();

    // Slots in use, slot 0 included.
    int Count() const { return static_cast<int>(m_arguments.size()); }

    const std::string& At(int index) const { return m_arguments[static_cast<size_t>(index)]; }

    // The arguments after slot 0.
    std::vector<std::string> Arguments() const;

    // A null-terminated argv over the vector's own storage, valid until the next change.
    char** Argv();

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
};
