// Runs a fuzz target's entry point over files instead of generated inputs: each argument is
// a file or a folder whose files are run in name order. A fault shows as a crash or a
// sanitizer report; the program itself only says what it ran.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path& path) {
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    return files;
}

bool run_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fprintf(stderr, "replay: cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so a read past its end is seen by the sanitizers.
    std::vector<uint8_t> exact(data);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A target may change the working folder when it starts.
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++)
        paths.push_back(fs::absolute(argv[i]).string());
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int ran = 0;
    bool ok = true;
    for (const std::string& path : paths) {
        if (!fs::exists(path)) {
            fprintf(stderr, "replay: %s does not exist\n", path.c_str());
            ok = false;
            continue;
        }
        for (const fs::path& file : inputs_of(path)) {
            ok = run_file(file) && ok;
            ran++;
        }
    }
    fprintf(stderr, "replay: ran %d inputs\n", ran);
    return ok ? 0 : 1;
}
