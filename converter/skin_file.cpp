#include "converter/skin_file.h"

#include <filesystem>

namespace {

// A line runs between characters below the space, taken as it stands: no sections, no
// comments, no blanks dropped.
const IniRules kSkinRules{.newlineEndsLines = false,
                          .sections = false,
                          .semicolonComments = false,
                          .skipByteOrderMark = false,
                          .largestFileBytes = kLargestSkinFileBytes};

} // namespace

SkinFile SkinFile::Parse(std::string_view text) {
    SkinFile file;
    file.m_file = IniFile::Parse(text, kSkinRules);
    return file;
}

std::optional<SkinFile> SkinFile::Read(const std::string& path, std::string& error) {
    std::optional<IniFile> read = IniFile::Read(path, kSkinRules, error);
    if (!read)
        return std::nullopt;
    SkinFile file;
    file.m_file = std::move(*read);
    return file;
}

std::optional<std::string> SkinFile::Value(std::string_view name) const {
    return m_file.Value("", name);
}

std::string SkinFile::PictureFolder(const std::string& skinPath) const {
    const std::filesystem::path skinFolder = std::filesystem::path(skinPath).parent_path();
    const std::optional<std::string> directory = Value("directory");
    if (!directory || directory->empty())
        return skinFolder.string();
    return (skinFolder / *directory).string();
}

std::optional<std::string> SkinFile::PicturePath(std::string_view piece,
                                                 const std::string& skinPath) const {
    const std::optional<std::string> name = Value(piece);
    if (!name)
        return std::nullopt;
    return (std::filesystem::path(PictureFolder(skinPath)) / *name).string();
}
