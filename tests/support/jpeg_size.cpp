#include "tests/support/media_probe.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

namespace {

// libjpeg's default error handler ends the process; this one jumps back to the reader.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jumpBack(j_common_ptr info) {
    auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr, int) {}

// Decodes the whole picture so damage in the data shows, not only in the header.
// Only plain data lives here, as longjmp skips destructors.
bool decode(FILE* file, JpegSize& size, JumpingErrorManager& errors, JSAMPLE* row,
            size_t rowCapacity, size_t& rowNeeded) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    size.width = static_cast<int>(info.output_width);
    size.height = static_cast<int>(info.output_height);
    size.components = info.output_components;
    rowNeeded = static_cast<size_t>(info.output_width) * info.output_components;
    if (rowNeeded > rowCapacity) {
        jpeg_destroy_decompress(&info);
        return true; // the caller grows the row and decodes again
    }
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, &row, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    rowNeeded = 0;
    return true;
}

} // namespace

JpegSize readJpegSize(const std::string& path) {
    JpegSize size;
    std::vector<JSAMPLE> row(4096 * 3);
    JumpingErrorManager errors{};
    for (int attempt = 0; attempt < 2; ++attempt) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            size.error = path + ": cannot be opened";
            return size;
        }
        size_t needed = 0;
        bool decoded = decode(file, size, errors, row.data(), row.size(), needed);
        std::fclose(file);
        if (!decoded) {
            size = JpegSize{};
            size.error = path + ": " + errors.message;
            return size;
        }
        if (needed == 0) {
            size.ok = true;
            return size;
        }
        row.resize(needed);
    }
    size.error = path + ": picture too wide";
    return size;
}

} // namespace testsupport
