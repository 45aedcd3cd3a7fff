#pragma once

#include "platform/ini_file.h"

#include <string>
#include <string_view>
#include <vector>

// Reads Windows-style profile files ("[section]" headers, "key=value" lines) through IniFile,
// adding the limits of profile files. SetPath reads and splits the whole file once; the other calls
// read from memory, so edits show after the next SetPath. Sections and keys are matched without
// regard to case; lines starting with ';' are comments.
//
// The limits of the classic profile-file calls are kept: a value read by key is cut to 1023
// characters, a section name or a section line to 1023, and the list of section names and the
// text of one section each hold at most 65535 bytes (names or lines, each with a terminator).
// A file that is not a regular file, or is larger than 1 MB, is refused (Error() says why) and
// reads as empty; a section with a line longer than 1023 characters is not cut silently:
// SectionError() names the line, so that a command is never run cut short.
class CIniReader {
public:
    static constexpr std::size_t kMaxValueLength = 1023;
    static constexpr std::size_t kMaxListBytes = 65535;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Reads the file at the path; true when it names a regular file that could be read.
    bool SetPath(const std::string& path);
    const std::string& Path() const { return m_path; }
    // Why the file was refused; "" when it was read or is missing.
    const std::string& Error() const { return m_error; }
    // Why the section's lines cannot be used as they stand; "" when they can.
    std::string SectionError(const std::string& section) const;

    // True when the section exists and holds at least one key.
    bool SectionHasKeys(const std::string& section) const;
    // The value, with surrounding blanks and one pair of enclosing quotes removed; "" when the
    // file, section or key is missing.
    std::string GetString(const std::string& section, const std::string& key) const;
    // The value as written, quotes kept: a command such as "\"prog\" -i \"$INPUT_FILE\"" must
    // keep its first and last quote.
    std::string GetRawString(const std::string& section, const std::string& key) const;
    // All section names in file order; returns the count.
    int GetSectionNames(std::vector<std::string>& names) const;
    // One element per line of the section in file order: the key is the text before the first
    // "=", the value everything after it; a line without "=" gives an empty key and the whole
    // line as value. Returns the count.
    int GetSectionEntries(const std::string& section, std::vector<std::string>& keys,
                          std::vector<std::string>& values) const;

private:
    std::string m_path;
    std::string m_error;
    IniFile m_file;
};
