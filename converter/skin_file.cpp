/*
 * Reads a skin file as name=value lines and finds picture paths in it. Parse splits the text into
 * lines and keeps each one that contains "=". Value looks names up without regard to case.
 * PicturePath places a named picture in the skin's folder, or in the optional "directory" below
 * it.
 */
#include "converter/skin_file.h"

#include "platform/small_file.h"

#include <algorithm>
#include <filesystem>

namespace {

// Bytes of UTF-8 text above 127 are characters of the line, not breaks.
bool IsBreak(char c) {
    // Tabs and every other control byte also count as breaks, so a tab ends a line.
    return static_cast<unsigned char>(c) < ' ';
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

SkinFile SkinFile::Parse(std::string_view text) {
    SkinFile file;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBreak(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !IsBreak(text[at]))
            ++at;
        const std::string_view line = text.substr(start, at - start);
        const std::size_t equals = line.find('=');
        // The first "=" splits the line and nothing is trimmed: "x=y=z" gives name "x" and value
        // "y=z", while "a = b" gives "a " and " b". A line without "=" is dropped.
        if (equals != std::string_view::npos)
            file.m_lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return file;
}

std::optional<SkinFile> SkinFile::Read(const std::string& path, std::string& error) {
    const SmallFile file = ReadSmallFile(path, kLargestSkinFileBytes);
    // The caller's error text stays empty for a missing file, so only other read failures are
    // reported.
    error = file.missing ? "" : file.error;
    if (!file.error.empty())
        return std::nullopt;
    return Parse(file.data);
}

std::optional<std::string> SkinFile::Value(std::string_view name) const {
    for (const auto& [lineName, value] : m_lines)
        if (SameName(lineName, name))
            return value;
    return std::nullopt;
}

std::string SkinFile::PictureFolder(const std::string& skinPath) const {
    const std::filesystem::path skinFolder = std::filesystem::path(skinPath).parent_path();
    const std::optional<std::string> directory = Value("directory");
    // With no "directory" value, or an empty one, pictures sit beside the skin file itself.
    if (!directory || directory->empty())
        return skinFolder.string();
    // For example, skin "/s/a.skin" with directory "pics" gives "/s/pics". An absolute directory
    // replaces the skin's folder, following std::filesystem's operator/.
    return (skinFolder / *directory).string();
}

std::optional<std::string> SkinFile::PicturePath(std::string_view piece,
                                                 const std::string& skinPath) const {
    const std::optional<std::string> name = Value(piece);
    if (!name)
        return std::nullopt;
    // For example, a piece whose value is "bg.png" in that skin gives "/s/pics/bg.png".
    return (std::filesystem::path(PictureFolder(skinPath)) / *name).string();
}
