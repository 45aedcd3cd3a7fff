// One reader for the INI-style text files both programs read: "[section]" headers and
// "key=value" lines. The kinds of file differ in a few rules (where a line ends, whether blanks
// and comments count, whether there are sections at all); each caller states its own in IniRules.
// The reader keeps every line of a section as written, so that callers that take entries by
// position, or lines without "=", still find them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct IniRules {
    // Only "\n" ends a line, and blanks (" \t\r\n") around a line, a key and a value are
    // dropped. When false, every character below the space (tab included) ends a line, and
    // what is between is taken as it stands.
    bool newlineEndsLines = true;
    // "[name]" lines open sections; lines before the first header belong to none and are
    // dropped. When false, every line is in one section with an empty name.
    bool sections = true;
    // A header must end with "]" ("[a] x" is no header); otherwise a line starting with "["
    // is a header whose name runs to the first "]".
    bool headerEndsWithBracket = false;
    // Lines starting with ";" are dropped.
    bool semicolonComments = true;
    // A UTF-8 byte-order mark at the very start is dropped.
    bool skipByteOrderMark = true;
    // Files larger than this are refused.
    std::size_t largestFileBytes = 1 << 20;
};

class IniFile {
public:
    struct Line {
        std::string text;
        int number = 0; // 1-based, counted in "\n"-ended lines of the file
    };
    struct Section {
        std::string name;
        std::vector<Line> lines; // without empty lines and comments
    };

    static IniFile Parse(std::string_view text, const IniRules& rules);
    // Reads the file at `path`; nothing when it cannot be read, with `error` saying why, or
    // empty when there is no such file. Only a regular file within the rules' size is read.
    static std::optional<IniFile> Read(const std::string& path, const IniRules& rules,
                                       std::string& error);

    // Every section in file order, sections of equal names included.
    const std::vector<Section>& Sections() const { return m_sections; }
    // The first section of that name, compared without case; nullptr when there is none.
    const Section* Find(std::string_view name) const;
    // The value of the first line of the section whose key is `key`, compared without case;
    // nothing when the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // A line split at its first "=", with blanks around key and value dropped when the rules
    // drop them; nothing for a line without "=".
    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    std::optional<Entry> Split(std::string_view line) const;

    static bool SameName(std::string_view a, std::string_view b);

private:
    bool m_trim = true;
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index; // lower-case name → first section
};
