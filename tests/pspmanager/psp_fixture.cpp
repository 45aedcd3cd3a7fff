/*
 * Builds the files and folders the PSP manager tests work on: fresh folders under the test
 * environment's home, zero-filled files of a set length, single-colour JPEGs written with libjpeg,
 * a hand-assembled progressive JPEG with many scans, and fake Memory Stick mount points. Folder
 * paths end in a slash so that callers can append file names directly. Failed writes throw
 * std::runtime_error, so a test stops instead of checking files that were never made.
 */
#include "tests/pspmanager/psp_fixture.h"

#include "pspmanager/psp_detection.h"
#include "tests/support/test_environment.h"

#include <algorithm>
#include <bit>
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
    // Removing first means each test starts from an empty folder, even after an earlier run left
    // files there.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

void WriteFile(const std::string& path, uint64_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (bytes > 0) {
        // Seeking to the last byte and writing one zero makes the file exactly bytes long; for
        // zero bytes the truncating open leaves it empty.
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
    // One row serves every scanline, since the picture is a single colour.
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

namespace {

// Writes bits most significant first, stuffing a zero byte after every 0xFF.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    // Appends the lowest length bits of value, highest first; Put(5, 4) adds 0101.
    void Put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            m_byte = static_cast<uint8_t>((m_byte << 1) | ((value >> i) & 1));
            if (++m_bits == 8)
                Flush();
        }
    }
    // Pads the last byte with one bits, as the format asks.
    void End() {
        while (m_bits != 0)
            Put(1, 1);
    }

private:
    // A 0xFF byte inside scan data would read as the start of a marker, hence the stuffed zero.
    void Flush() {
        m_out.push_back(m_byte);
        if (m_byte == 0xFF)
            m_out.push_back(0);
        m_byte = 0;
        m_bits = 0;
    }
    std::vector<uint8_t>& m_out;
    uint8_t m_byte = 0;
    int m_bits = 0;
};

void PutMarker(std::vector<uint8_t>& out, uint8_t code, std::initializer_list<int> payload) {
    // The length field counts its own two bytes as well as the payload.
    const size_t length = payload.size() + 2;
    out.insert(out.end(), {0xFF, code, static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length & 0xFF)});
    for (int byte : payload)
        out.push_back(static_cast<uint8_t>(byte));
}

} // namespace

void WriteManyScanJpeg(const std::string& path, int width, int height, int scans) {
    std::vector<uint8_t> out = {0xFF, 0xD8};
    // 65 bytes: a leading zero id byte and 64 entries of one, giving a segment length of 65 + 2 =
    // 67.
    std::vector<uint8_t> table(65, 1); // quantisation table 0: all ones
    table[0] = 0;
    out.insert(out.end(), {0xFF, 0xDB, 0, 67});
    out.insert(out.end(), table.begin(), table.end());
    PutMarker(out, 0xC2, {8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 1, 1, 0x11, 0});
    // DC: one code "0" for a difference of 0. AC: four-bit codes n for the end-of-band runs of
    // 2^n + (n more bits) blocks, n = 0 .. 14.
    PutMarker(out, 0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    PutMarker(out, 0xC4, {0x10, 0,    0,    0,    15,   0,    0,    0,    0,    0,    0,
                          0,    0,    0,    0,    0,    0,    0x00, 0x10, 0x20, 0x30, 0x40,
                          0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0});
    // Counts eight-by-eight blocks, rounding up: 160 x 120 gives 20 * 15 = 300, and 4096 x 4088
    // gives 512 * 511 = 261632.
    const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
    PutMarker(out, 0xDA, {1, 1, 0x00, 0, 0, 0});
    {
        BitWriter bits(out);
        // The DC scan spends one bit per block, the code for a zero difference.
        for (long i = 0; i < blocks; ++i)
            bits.Put(0, 1);
        bits.End();
    }
    for (int scan = 1; scan < scans; ++scan) {
        PutMarker(out, 0xDA, {1, 1, 0x00, 1, 63, 0});
        BitWriter bits(out);
        for (long left = blocks; left > 0;) {
            // Runs stop at 32767, so n = bit_width(run) - 1 is never more than 14, the largest
            // code in the table. For 261632 blocks that makes seven runs of 32767, each with n =
            // 14 and 16383 in its extra bits, then one run of 32263.
            const long run = std::min(left, (1L << 15) - 1);
            const int n = std::bit_width(static_cast<unsigned long>(run)) - 1;
            bits.Put(static_cast<uint32_t>(n), 4);
            bits.Put(static_cast<uint32_t>(run - (1L << n)), n);
            left -= run;
        }
        bits.End();
    }
    out.insert(out.end(), {0xFF, 0xD9});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

VolumeInfo MakeStick(const std::string& name, bool psp, const std::string& label) {
    std::string root = FreshFolder("media/" + name);
    if (psp)
        fs::create_directories(root + kPspMovieFolder);
    // The mount point drops FreshFolder's trailing slash; MovieFolderOf adds one back.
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
