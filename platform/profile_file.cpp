#include "platform/profile_file.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace {

// Only a line that ends with "]" opens a section; a byte-order mark is part of the first line.
// A settings file is a few hundred bytes; anything near the limit is not one.
const IniRules kProfileRules{
    .headerEndsWithBracket = true, .skipByteOrderMark = false, .largestFileBytes = 1 << 20};

} // namespace

void CProfileFile::Load(const std::string& path) {
    m_sections.clear();
    std::string ignored;
    const std::optional<IniFile> file = IniFile::Read(path, kProfileRules, ignored);
    if (!file)
        return;
    // Sections and keys met twice are merged, the later value winning, as Set does.
    for (const IniFile::Section& section : file->Sections()) {
        sectionFor(section.name);
        for (const IniFile::Line& line : section.lines) {
            if (const std::optional<IniFile::Entry> entry = file->Split(line.text))
                Set(section.name, std::string(entry->key), std::string(entry->value));
        }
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
        if (IniFile::SameName(entry.key, key))
            return entry.value;
    }
    return std::nullopt;
}

void CProfileFile::Set(const std::string& section, const std::string& key,
                       const std::string& value) {
    Section& target = sectionFor(section);
    for (Entry& entry : target.entries) {
        if (IniFile::SameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    target.entries.push_back({key, value});
}

const CProfileFile::Section* CProfileFile::findSection(const std::string& name) const {
    for (const Section& section : m_sections) {
        if (IniFile::SameName(section.name, name))
            return &section;
    }
    return nullptr;
}

CProfileFile::Section& CProfileFile::sectionFor(const std::string& name) {
    for (Section& section : m_sections) {
        if (IniFile::SameName(section.name, name))
            return section;
    }
    m_sections.push_back({name, {}});
    return m_sections.back();
}
