// The engine's option parser over argument vectors: one argument per line of the input.
// Parsing opens inputs and creates outputs, so file names are mapped first: every "-i"
// argument reads a small picture written at start-up, every output lands in a private
// folder under the name's own extension (so the format guessing still sees it).
#include "engine/engine.h"
#include "engine/engine_messages.h"
#include "engine/engine_test_hook.h"
#include "engine/option_table.h"
#include "fuzz/work_folder.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxArguments = 64;

// A 16 x 16 grey picture that the library opens as an input with one video stream.
void write_input_picture(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n16 16\n255\n";
    for (int i = 0; i < 256; i++)
        out.put(static_cast<char>(i));
}

std::string input_path() {
    return (fuzz_work_folder() / "input.pgm").string();
}

// "out" plus the given name's extension, kept to letters and digits.
std::string output_path(std::string_view name, size_t number) {
    std::string extension;
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        for (char c : name.substr(dot + 1).substr(0, 8)) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                extension += c;
        }
    }
    std::string file = "out" + std::to_string(number % 4);
    if (!extension.empty())
        file += "." + extension;
    return (fuzz_work_folder() / file).string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_input_picture(fuzz_work_folder("engine-options-fuzz") / "input.pgm");
    // Whatever a vector still manages to write lands in the private folder.
    fs::current_path(fuzz_work_folder());
    engine::discard_messages(); // thousands of vectors a second, none of them read
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"dravik-engine"};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && args.size() <= kMaxArguments) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The parser sees C strings: an argument ends at its first NUL.
        args.emplace_back(line.substr(0, line.find('\0')));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    // Walk the vector as the parser does: an option's argument is left alone, except the
    // file name of "-i"; everything else not an option is an output.
    size_t outputs = 0;
    for (size_t i = 1; i < args.size(); i++) {
        if (args[i].size() < 2 || args[i][0] != '-') {
            args[i] = output_path(args[i], outputs++);
            continue;
        }
        const engine::OptionDef* option = engine::find_option(std::string_view(args[i]).substr(1));
        if (!option)
            break;
        if ((option->flags & engine::kHasArg) && i + 1 < args.size()) {
            if (args[i] == "-i")
                args[i + 1] = input_path();
            i++;
        }
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    engine::testing::parse_only(static_cast<int>(args.size()), argv.data());
    engine::testing::release_parsed();
    return 0;
}
