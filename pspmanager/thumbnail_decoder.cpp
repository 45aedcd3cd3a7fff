#include "pspmanager/thumbnail_decoder.h"

#include "pspmanager/fit_rect.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg's default error handler ends the process; this one jumps back to the decoder, and
// counts warnings (a truncated or damaged picture) so that they fail the decode too.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    if (level < 0)
        ++info->err->num_warnings;
}

// The whole file, when it is a regular file of a thumbnail's size.
std::optional<std::vector<unsigned char>> readThumbnailFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<unsigned char>> data;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= kLargestThumbnailFileBytes) {
        std::vector<unsigned char> bytes(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (got == bytes.size())
            data = std::move(bytes);
    }
    ::close(fd);
    return data;
}

// The largest libjpeg scale 1/8, 1/4, 1/2 or 1/1 that still gives at least `want` pixels.
int scaleDenominator(int size, int want) {
    for (int denominator : {8, 4, 2}) {
        if ((size + denominator - 1) / denominator >= want)
            return denominator;
    }
    return 1;
}

// Decodes into `out` (RGB); false on any error or warning.
bool decode(const unsigned char* data, size_t size, int wantWidth, int wantHeight, Picture& out,
            int& sourceWidth, int& sourceHeight) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    // Nothing with a destructor may live between here and the jump target.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > kLargestThumbnailSide ||
        info.image_height > kLargestThumbnailSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    sourceWidth = static_cast<int>(info.image_width);
    sourceHeight = static_cast<int>(info.image_height);
    FitRect fitted =
        FitRectKeepAspect({0, 0, wantWidth, wantHeight}, sourceWidth, sourceHeight, false);
    info.scale_num = 1;
    info.scale_denom =
        static_cast<unsigned>(std::min(scaleDenominator(sourceWidth, fitted.width),
                                       scaleDenominator(sourceHeight, fitted.height)));
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out = Picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    bool sound = info.err->num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return sound;
}

// Shrinks `source` to w x h, each pixel the average of the source area it covers.
Picture shrink(const Picture& source, int w, int h) {
    if (source.width == w && source.height == h)
        return source;
    Picture out(w, h);
    for (int y = 0; y < h; ++y) {
        int y0 = y * source.height / h;
        int y1 = std::max(y0 + 1, (y + 1) * source.height / h);
        for (int x = 0; x < w; ++x) {
            int x0 = x * source.width / w;
            int x1 = std::max(x0 + 1, (x + 1) * source.width / w);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = source.Row(sy) + x0 * 3;
                for (int sx = x0; sx < x1; ++sx, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* d = out.Row(y) + x * 3;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

} // namespace

std::optional<Picture> LoadFittedThumbnail(int width, int height, const std::string& path) {
    std::optional<std::vector<unsigned char>> data = readThumbnailFile(path);
    if (!data)
        return std::nullopt;
    return FitThumbnail(width, height, data->data(), data->size());
}

std::optional<Picture> FitThumbnail(int width, int height, const unsigned char* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(kLargestThumbnailFileBytes) ||
        width <= 0 || height <= 0)
        return std::nullopt;
    Picture decoded;
    int sourceWidth = 0;
    int sourceHeight = 0;
    if (!decode(data, size, width, height, decoded, sourceWidth, sourceHeight))
        return std::nullopt;
    FitRect at = FitRectKeepAspect({0, 0, width, height}, sourceWidth, sourceHeight, false);
    Picture fitted = shrink(decoded, at.width, at.height);
    Picture box(width, height);
    for (int y = 0; y < at.height; ++y)
        std::copy_n(fitted.Row(y), at.width * 3, box.Row(at.top + y) + at.left * 3);
    return box;
}
