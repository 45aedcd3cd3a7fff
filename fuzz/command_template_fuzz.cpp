// Template expansion. Input lines: the template, then the source path, the title and the
// output folder. Property: what the item and the folder hold never adds or splits arguments,
// so the same template gives as many arguments with them as with plain one-word values, and
// the source path arrives whole in one argument.
#include "fuzz/fuzz_check.h"
#include "profiles/command_template.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string_view next_line(std::string_view& text) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
}

bool has_word(std::string_view value) {
    return value.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

SourceItem item_with(std::string_view source, std::string_view title) {
    SourceItem item;
    item.sourcePath = source;
    item.title = item.outputName = title;
    item.beginSeconds = 12;
    item.endSeconds = 95;
    item.fileNumber = 10001;
    return item;
}

ExpansionContext context_with(std::string_view folder, int device) {
    ExpansionContext context;
    context.outputDir = folder;
    context.device = device;
    context.listPosition = 3;
    context.now.tm_year = 126;
    context.now.tm_mon = 11;
    context.now.tm_mday = 13;
    return context;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string commandTemplate(next_line(text));
    std::string_view source = next_line(text), title = next_line(text), folder = next_line(text);
    int device = 1 + static_cast<int>(commandTemplate.size() % 5);

    CommandArgs filled =
        ExpandCommand(commandTemplate, item_with(source, title), context_with(folder, device));
    if (!has_word(source) || !has_word(title) || !has_word(folder))
        return 0;
    CommandArgs plain =
        ExpandCommand(commandTemplate, item_with("a.avi", "a"), context_with("d/", device));
    FUZZ_CHECK(filled.size() == plain.size());
    if (commandTemplate.find("$INPUT_FILE") != std::string::npos)
        FUZZ_CHECK(std::any_of(filled.begin(), filled.end(), [&](const std::string& arg) {
            return arg.find(source) != std::string::npos;
        }));
    return 0;
}
