#include "profiles/ini_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string CutTo(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
}

// The file's lines, trimmed, without blank lines and comments.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return lines;
    std::string line;
    bool first = true;
    while (std::getline(file, line)) {
        std::string_view view = line;
        if (first && view.starts_with("\xEF\xBB\xBF"))
            view.remove_prefix(3);
        first = false;
        view = Trim(view);
        if (view.empty() || view.front() == ';')
            continue;
        lines.emplace_back(view);
    }
    return lines;
}

// The section name of a "[name]" line, or false when the line is not a header.
bool SectionHeader(std::string_view line, std::string_view& name) {
    if (line.front() != '[')
        return false;
    std::size_t close = line.find(']');
    name =
        Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

} // namespace

bool CIniReader::SetPath(const std::string& path) {
    m_path = path;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::vector<std::string> CIniReader::SectionLines(const std::string& section) const {
    std::vector<std::string> result;
    bool inside = false;
    bool found = false;
    for (std::string& line : ReadLines(m_path)) {
        std::string_view name;
        if (SectionHeader(line, name)) {
            if (found && inside)
                break; // the first section of a name wins
            inside = EqualsNoCase(name, section);
            found = found || inside;
            continue;
        }
        if (inside)
            result.push_back(std::move(line));
    }
    return result;
}

bool CIniReader::SectionHasKeys(const std::string& section) const {
    for (const std::string& line : SectionLines(section)) {
        std::size_t equals = line.find('=');
        if (equals != std::string::npos && !Trim(std::string_view(line).substr(0, equals)).empty())
            return true;
    }
    return false;
}

std::string CIniReader::GetString(const std::string& section, const std::string& key) const {
    for (const std::string& line : SectionLines(section)) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string_view view = line;
        if (!EqualsNoCase(Trim(view.substr(0, equals)), key))
            continue;
        std::string_view value = Trim(view.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return CutTo(value, kMaxValueLength);
    }
    return {};
}

int CIniReader::GetSectionNames(std::vector<std::string>& names) const {
    names.clear();
    std::size_t used = 1; // the list's final terminator
    for (const std::string& line : ReadLines(m_path)) {
        std::string_view name;
        if (!SectionHeader(line, name))
            continue;
        std::string cut = CutTo(name, kMaxValueLength);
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
    std::size_t used = 1;
    for (const std::string& full : SectionLines(section)) {
        std::string line = CutTo(full, kMaxValueLength);
        used += line.size() + 1;
        if (used > kMaxListBytes)
            break;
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
