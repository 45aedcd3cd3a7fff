/*
 * Parses INI-style text into sections of raw lines in one pass and answers lookups from them.
 * Parse cuts the text into lines by the rules, drops blanks and comments, opens a section at each
 * header and indexes the first section of each lower-cased name. Find uses that index; Value then
 * splits stored lines on demand with Split, whose trimming follows m_trim as set at parse time.
 */
#include "platform/ini_file.h"

#include "platform/small_file.h"

#include <algorithm>

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // An all-blank text gives an empty view; " a=1\r" gives "a=1".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Only ASCII letters fold; bytes above 127 compare as they are.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

// Bytes of UTF-8 text above 127 are characters of the line, not breaks.
bool IsBreak(char c) {
    return static_cast<unsigned char>(c) < ' ';
}

// The section name of a header line, or nothing when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view line, const IniRules& rules) {
    // Parse skips empty lines before calling, so the line always has a first character.
    if (line.front() != '[')
        return std::nullopt;
    if (rules.headerEndsWithBracket) {
        if (line.size() < 2 || line.back() != ']')
            return std::nullopt;
        return Trim(line.substr(1, line.size() - 2));
    }
    const std::size_t close = line.find(']');
    // Without "]" the name runs to the line's end, since npos as the count takes the rest; "[a] x"
    // gives "a".
    return Trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
}

} // namespace

bool IniFile::SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

IniFile IniFile::Parse(std::string_view text, const IniRules& rules) {
    IniFile file;
    // Split trims only when lines were trimmed, so m_trim copies that rule.
    file.m_trim = rules.newlineEndsLines;
    if (rules.skipByteOrderMark && text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (!rules.sections)
        file.m_sections.push_back({});
    // With sections, current stays null until the first header, so earlier lines are dropped.
    Section* current = rules.sections ? nullptr : &file.m_sections.back();
    const auto endsLine = [&rules](char c) {
        return rules.newlineEndsLines ? c == '\n' : IsBreak(c);
    };
    int number = 1;
    // at may equal the size, so a last line without a break is still read; an empty tail after a
    // final break is skipped as empty.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end =
            std::find_if(text.begin() + at, text.end(), endsLine) - text.begin();
        std::string_view line = text.substr(at, end - at);
        const int lineNumber = number;
        if (end < text.size() && text[end] == '\n')
            ++number;
        at = end + 1;
        if (rules.newlineEndsLines)
            line = Trim(line);
        if (line.empty() || (rules.semicolonComments && line.front() == ';'))
            continue;
        if (rules.sections) {
            if (const std::optional<std::string_view> name = HeaderName(line, rules)) {
                // emplace keeps the existing entry for a repeated name, so the index points at the
                // first section while later ones are still stored.
                file.m_index.emplace(Lower(*name), file.m_sections.size());
                file.m_sections.push_back({std::string(*name), {}});
                // current points into the vector and is taken again after each push_back, which
                // may move the sections.
                current = &file.m_sections.back();
                continue;
            }
        }
        if (current)
            current->lines.push_back({std::string(line), lineNumber});
    }
    // The unnamed section is indexed under "" so Find("") reaches it.
    if (!rules.sections)
        file.m_index.emplace("", 0);
    return file;
}

std::optional<IniFile> IniFile::Read(const std::string& path, const IniRules& rules,
                                     std::string& error) {
    const SmallFile file = ReadSmallFile(path, rules.largestFileBytes);
    // For a missing file the caller's error stays empty; whether the result is nothing depends on
    // file.error alone.
    error = file.missing ? "" : file.error;
    if (!file.error.empty())
        return std::nullopt;
    return Parse(file.data, rules);
}

const IniFile::Section* IniFile::Find(std::string_view name) const {
    const auto found = m_index.find(Lower(name));
    return found == m_index.end() ? nullptr : &m_sections[found->second];
}

std::optional<IniFile::Entry> IniFile::Split(std::string_view line) const {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c"; both views point into
    // line.
    Entry entry{line.substr(0, equals), line.substr(equals + 1)};
    if (m_trim)
        entry = {Trim(entry.key), Trim(entry.value)};
    return entry;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Section* found = Find(section);
    if (!found)
        return std::nullopt;
    for (const Line& line : found->lines) {
        const std::optional<Entry> entry = Split(line.text);
        // Lines without "=" are passed over, and the first matching key wins over later ones.
        if (entry && SameName(entry->key, key))
            return std::string(entry->value);
    }
    return std::nullopt;
}
