// The skin file reader over any file text. Property: every line with an equals sign answers
// for its name, with a value that stays on its line, and a picture path in some folder.
#include "converter/skin_file.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool is_break(char c) {
    return static_cast<unsigned char>(c) < ' ';
}

// The names of the text's lines that hold an equals sign, at most `limit` of them.
std::vector<std::string_view> names_in(std::string_view text, size_t limit) {
    std::vector<std::string_view> names;
    size_t at = 0;
    while (at < text.size() && names.size() < limit) {
        size_t end = at;
        while (end < text.size() && !is_break(text[end]))
            ++end;
        std::string_view line = text.substr(at, end - at);
        if (size_t equals = line.find('='); equals != std::string_view::npos)
            names.push_back(line.substr(0, equals));
        at = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SkinFile file = SkinFile::Parse(text);
    const std::string skin = "/skins/Blue Sky/blue.ini";
    file.PictureFolder(skin);
    for (std::string_view name : names_in(text, 32)) {
        std::optional<std::string> value = file.Value(name);
        FUZZ_CHECK(value.has_value());
        for (char c : *value)
            FUZZ_CHECK(!is_break(c));
        FUZZ_CHECK(file.PicturePath(name, skin).has_value());
    }
    for (const char* piece : {"directory", "background", "title", "combo_back"})
        file.PicturePath(piece, skin);
    return 0;
}
