#include "tests/pspmanager/psp_fixture.h"

#include "pspmanager/psp_detection.h"
#include "tests/support/test_environment.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace fs = std::filesystem;

namespace pspfixture {

std::string FreshFolder(const std::string& name) {
    fs::path folder = testsupport::homeFile(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

void WriteFile(const std::string& path, uint64_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (bytes > 0) {
        out.seekp(static_cast<std::streamoff>(bytes - 1));
        out.put('\0');
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteJpeg(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

VolumeInfo MakeStick(const std::string& name, bool psp, const std::string& label) {
    std::string root = FreshFolder("media/" + name);
    if (psp)
        fs::create_directories(root + kPspMovieFolder);
    root.pop_back();
    return VolumeInfo{root, "/dev/fake-" + name, label};
}

std::string MovieFolderOf(const VolumeInfo& stick) {
    return stick.mountPoint + "/" + kPspMovieFolder;
}

void WritePair(const std::string& folder, const std::string& name, uint64_t movieBytes, uint8_t r,
               uint8_t g, uint8_t b) {
    WriteFile(folder + name + ".MP4", movieBytes);
    WriteJpeg(folder + name + ".THM", 160, 120, r, g, b);
}

} // namespace pspfixture
