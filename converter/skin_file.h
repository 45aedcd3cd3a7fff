// A skin file: lines of NAME=VALUE that name the folder of the skin's pictures ("directory")
// and a picture for each skin piece ("background=back.bmp").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A skin file is a few lines; a skin picture is a bitmap the size of a window at most.
inline constexpr size_t kLargestSkinFileBytes = 64 << 10;
inline constexpr size_t kLargestSkinPictureBytes = 16 << 20;

class SkinFile {
public:
    // A line runs from the first character at or above the space to the next character below
    // it (line breaks, tabs); it is split at its first "="; lines without one are ignored.
    static SkinFile Parse(std::string_view text);
    // Reads the file at `path`; nothing when it cannot be read, with `error` saying why, or
    // empty when there is no such file. Only a regular file of a skin file's size is read.
    static std::optional<SkinFile> Read(const std::string& path, std::string& error);

    // The value of the first line whose name is `name`, compared without case ("Background"
    // matches "background", "background " does not). The value keeps its case.
    std::optional<std::string> Value(std::string_view name) const;

    // Where the pictures are: "directory", taken relative to the folder of the skin file at
    // `skinPath`; that folder itself when the file names none.
    std::string PictureFolder(const std::string& skinPath) const;
    // The picture file of a piece inside the picture folder; nothing when the file names none.
    std::optional<std::string> PicturePath(std::string_view piece,
                                           const std::string& skinPath) const;

private:
    std::vector<std::pair<std::string, std::string>> m_lines;
};
