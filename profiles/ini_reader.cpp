/*
 * Reads profile files on top of IniFile: SetPath loads and keeps one parsed file, and every getter
 * answers from that file alone. Values, section names and lines are cut to kMaxValueLength. The
 * list getters stop once their combined size passes kMaxListBytes, counting one terminator per
 * entry plus one at the end. SectionError reports a line the cutting would shorten.
 */
#include "profiles/ini_reader.h"

#include "platform/format_text.h"
#include "platform/translate.h"

#include <algorithm>

namespace {

std::string CutTo(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Blanks around lines, keys and values do not count, lines starting with ';' are comments,
// and a line starting with '[' opens a section.
const IniRules kProfileRules{.largestFileBytes = CIniReader::kMaxFileBytes};

} // namespace

// State is reset before reading, so a failed read leaves an empty file rather than the previous
// one. A read can both report an error and return a file; the message is then kept and the file
// still used, and only a missing file returns false.
bool CIniReader::SetPath(const std::string& path) {
    m_path = path;
    m_error.clear();
    m_file = {};
    std::string error;
    std::optional<IniFile> file = IniFile::Read(path, kProfileRules, error);
    if (!error.empty())
        m_error = FormatText(Translate("CIniReader", "The profile file %s is refused: %s.").c_str(),
                             BaseName(path).c_str(), error.c_str());
    if (!file)
        return false;
    m_file = std::move(*file);
    return true;
}

std::string CIniReader::SectionError(const std::string& section) const {
    const IniFile::Section* found = m_file.Find(section);
    if (!found)
        return {};
    // Only the first line longer than kMaxValueLength is named; a missing section gives no
    // message.
    const auto longLine = std::ranges::find_if(
        found->lines, [](const IniFile::Line& line) { return line.text.size() > kMaxValueLength; });
    if (longLine == found->lines.end())
        return {};
    return FormatText(
        Translate("CIniReader",
                  "The profile \"%s\" is refused: line %d of %s is longer than %d characters.")
            .c_str(),
        found->name.c_str(), longLine->number, BaseName(m_path).c_str(),
        static_cast<int>(kMaxValueLength));
}

bool CIniReader::SectionHasKeys(const std::string& section) const {
    const IniFile::Section* found = m_file.Find(section);
    return found && std::ranges::any_of(found->lines, [this](const IniFile::Line& line) {
               const std::optional<IniFile::Entry> entry = m_file.Split(line.text);
               return entry && !entry->key.empty();
           });
}

std::string CIniReader::GetString(const std::string& section, const std::string& key) const {
    const std::string found = m_file.Value(section, key).value_or("");
    std::string_view value = found;
    // Strips one pair of enclosing quotes, e.g. "x y" becomes x y; a lone quote character is kept
    // because stripping needs two.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return CutTo(value, kMaxValueLength);
}

std::string CIniReader::GetRawString(const std::string& section, const std::string& key) const {
    return CutTo(m_file.Value(section, key).value_or(""), kMaxValueLength);
}

int CIniReader::GetSectionNames(std::vector<std::string>& names) const {
    names.clear();
    // Example: names "a" and "bc" use 1 + 2 + 3 = 6 bytes. The first name that would pass
    // kMaxListBytes ends the list, even if later, shorter names would fit.
    std::size_t used = 1; // the list's final terminator
    for (const IniFile::Section& section : m_file.Sections()) {
        std::string cut = CutTo(section.name, kMaxValueLength);
        used += cut.size() + 1;
        if (used > kMaxListBytes)
            break;
        names.push_back(std::move(cut));
    }
    return static_cast<int>(names.size());
}

int CIniReader::GetSectionEntries(const std::string& section, std::vector<std::string>& keys,
                                  std::vector<std::string>& values) const {
    keys.clear();
    values.clear();
    const IniFile::Section* found = m_file.Find(section);
    if (!found)
        return 0;
    std::size_t used = 1;
    for (const IniFile::Line& full : found->lines) {
        // Cutting before the split means a line cut ahead of its '=' is taken whole as a value
        // with an empty key.
        std::string line = CutTo(full.text, kMaxValueLength);
        used += line.size() + 1;
        if (used > kMaxListBytes)
            break;
        // Entries are taken as written: the key keeps the blanks before "=", the value those
        // after it.
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            keys.emplace_back();
            values.push_back(std::move(line));
        } else {
            keys.push_back(line.substr(0, equals));
            values.push_back(line.substr(equals + 1));
        }
    }
    return static_cast<int>(keys.size());
}
