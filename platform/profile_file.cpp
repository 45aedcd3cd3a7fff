#include "platform/profile_file.h"

#include "platform/atomic_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void CProfileFile::Load(const std::string& path) {
    m_sections.clear();
    std::ifstream in(path);
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        std::string text = trimmed(line);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            current = &sectionFor(trimmed(text.substr(1, text.size() - 2)));
            continue;
        }
        size_t equals = text.find('=');
        if (!current || equals == std::string::npos || text[0] == ';')
            continue;
        Set(current->name, trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }
}

bool CProfileFile::Save(const std::string& path) const {
    std::string text;
    for (const Section& section : m_sections) {
        text += "[" + section.name + "]\n";
        for (const Entry& entry : section.entries)
            text += entry.key + "=" + entry.value + "\n";
    }
    return WriteFileAtomically(path, text);
}

std::optional<std::string> CProfileFile::Get(const std::string& section,
                                             const std::string& key) const {
    const Section* found = findSection(section);
    if (!found)
        return std::nullopt;
    for (const Entry& entry : found->entries) {
        if (sameName(entry.key, key))
            return entry.value;
    }
    return std::nullopt;
}

void CProfileFile::Set(const std::string& section, const std::string& key,
                       const std::string& value) {
    Section& target = sectionFor(section);
    for (Entry& entry : target.entries) {
        if (sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    target.entries.push_back({key, value});
}

const CProfileFile::Section* CProfileFile::findSection(const std::string& name) const {
    for (const Section& section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

CProfileFile::Section& CProfileFile::sectionFor(const std::string& name) {
    for (Section& section : m_sections) {
        if (sameName(section.name, name))
            return section;
    }
    m_sections.push_back({name, {}});
    return m_sections.back();
}
