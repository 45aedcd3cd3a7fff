// Runs a fuzz target's entry point over files instead of generated inputs: each argument is
// a file or a folder whose files are run in name order. A fault shows as a crash or a
// sanitizer report; the program itself only says what it ran.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int ran = 0;
    bool ok = true;
    for (int i = 1; i < argc; i++) {
        if (!fs::exists(argv[i])) {
            fprintf(stderr, "replay: %s does not exist\n", argv[i]);
            ok = false;
            continue;
        }
        for (const fs::path& file : inputs_of(argv[i])) {
            ok = run_file(file) && ok;
            ran++;
        }
    }
    fprintf(stderr, "replay: ran %d inputs\n", ran);
    return ok ? 0 : 1;
}
