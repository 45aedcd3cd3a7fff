#include "profiles/ini_reader.h"

#include "platform/format_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string CutTo(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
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

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a regular file of at most `limit` bytes without blocking on anything else (a FIFO, a
// device). Returns an error text, or "" with the contents in `text`.
std::string ReadSmallFile(const std::string& path, std::size_t limit, std::string& text) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::strerror(errno);
    std::string error;
    struct stat info;
    if (fstat(fd, &info) != 0)
        error = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        error = "not a regular file";
    else if (static_cast<std::size_t>(info.st_size) > limit)
        error = "larger than 1 MB";
    char buffer[65536];
    while (error.empty()) {
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = std::strerror(errno);
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > limit)
            error = "larger than 1 MB"; // it grew while being read
    }
    close(fd);
    if (!error.empty())
        text.clear();
    return error;
}

} // namespace

bool CIniReader::SetPath(const std::string& path) {
    m_path = path;
    m_error.clear();
    m_sections.clear();
    m_index.clear();
    std::string text;
    std::string error = ReadSmallFile(path, kMaxFileBytes, text);
    if (!error.empty()) {
        m_error = "The profile file " + BaseName(path) + " is refused: " + error + ".";
        return false;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    Parse(text);
    return true;
}

void CIniReader::Parse(const std::string& text) {
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    Section* current = nullptr;
    for (int number = 1; !rest.empty(); ++number) {
        std::size_t end = rest.find('\n');
        std::string_view line = Trim(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        std::string_view name;
        if (SectionHeader(line, name)) {
            m_index.emplace(Lower(name), m_sections.size());
            m_sections.push_back({std::string(name), {}, 0});
            current = &m_sections.back();
            continue;
        }
        if (!current)
            continue;
        if (line.size() > kMaxValueLength && current->longLine == 0)
            current->longLine = number;
        current->lines.emplace_back(line);
    }
}

const CIniReader::Section* CIniReader::Find(const std::string& section) const {
    auto found = m_index.find(Lower(section));
    return found == m_index.end() ? nullptr : &m_sections[found->second];
}

std::string CIniReader::SectionError(const std::string& section) const {
    const Section* found = Find(section);
    if (!found || found->longLine == 0)
        return {};
    return FormatText("The profile \"%s\" is refused: line %d of %s is longer than %d characters.",
                      found->name.c_str(), found->longLine, BaseName(m_path).c_str(),
                      static_cast<int>(kMaxValueLength));
}

bool CIniReader::SectionHasKeys(const std::string& section) const {
    const Section* found = Find(section);
    if (!found)
        return false;
    return std::any_of(found->lines.begin(), found->lines.end(), [](const std::string& line) {
        std::size_t equals = line.find('=');
        return equals != std::string::npos &&
               !Trim(std::string_view(line).substr(0, equals)).empty();
    });
}

bool CIniReader::FindValue(const std::string& section, const std::string& key,
                           std::string_view& value) const {
    const Section* found = Find(section);
    if (!found)
        return false;
    const std::string lowerKey = Lower(key);
    for (const std::string& line : found->lines) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string_view view = line;
        if (Lower(Trim(view.substr(0, equals))) != lowerKey)
            continue;
        value = Trim(view.substr(equals + 1));
        return true;
    }
    return false;
}

std::string CIniReader::GetString(const std::string& section, const std::string& key) const {
    std::string_view value;
    if (!FindValue(section, key, value))
        return {};
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return CutTo(value, kMaxValueLength);
}

std::string CIniReader::GetRawString(const std::string& section, const std::string& key) const {
    std::string_view value;
    return FindValue(section, key, value) ? CutTo(value, kMaxValueLength) : std::string();
}

int CIniReader::GetSectionNames(std::vector<std::string>& names) const {
    names.clear();
    std::size_t used = 1; // the list's final terminator
    for (const Section& section : m_sections) {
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
    const Section* found = Find(section);
    if (!found)
        return 0;
    std::size_t used = 1;
    for (const std::string& full : found->lines) {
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
