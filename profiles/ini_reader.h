#pragma once

#include <string>
#include <vector>

// Reads Windows-style profile files ("[section]" headers, "key=value" lines). Every call reads
// the file again, so edits show at the next read. Sections and keys are matched without regard
// to case; lines starting with ';' are comments.
//
// The limits of the classic profile-file calls are kept: a value read by key is cut to 1023
// characters, a section name or a section line to 1023, and the list of section names and the
// text of one section each hold at most 65535 bytes (names or lines, each with a terminator).
class CIniReader {
public:
    static constexpr std::size_t kMaxValueLength = 1023;
    static constexpr std::size_t kMaxListBytes = 65535;

    // Stores the path for later reads; true when it names an existing file that is not a folder.
    bool SetPath(const std::string& path);
    const std::string& Path() const { return m_path; }

    // True when the section exists and holds at least one key.
    bool SectionHasKeys(const std::string& section) const;
    // The value, with surrounding blanks and one pair of enclosing quotes removed; "" when the
    // file, section or key is missing.
    std::string GetString(const std::string& section, const std::string& key) const;
    // All section names in file order; returns the count.
    int GetSectionNames(std::vector<std::string>& names) const;
    // One element per line of the section in file order: the key is the text before the first
    // "=", the value everything after it; a line without "=" gives an empty key and the whole
    // line as value. Returns the count.
    int GetSectionEntries(const std::string& section, std::vector<std::string>& keys,
                          std::vector<std::string>& values) const;

private:
    std::vector<std::string> SectionLines(const std::string& section) const;

    std::string m_path;
};
