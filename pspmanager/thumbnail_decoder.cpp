#include "pspmanager/thumbnail_decoder.h"

#include "platform/small_file.h"
#include "pspmanager/fit_rect.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

using Clock = std::chrono::steady_clock;

// libjpeg's default error handler ends the process; this one jumps back to the decoder. A
// warning (a truncated or damaged picture) fails the decode as an error does.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    if (level < 0)
        onError(info);
}

// Called by libjpeg between rows of every pass: gives up on a picture that has more scans
// than allowed, has used its time or is no longer wanted.
struct ProgressGuard {
    jpeg_progress_mgr base;
    const ThumbnailLimits* limits;
    Clock::time_point deadline;
};

void onProgress(j_common_ptr info) {
    const auto* guard = reinterpret_cast<const ProgressGuard*>(info->progress);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > guard->limits->mostScans ||
        Clock::now() > guard->deadline ||
        (guard->limits->stop && guard->limits->stop->load(std::memory_order_relaxed)))
        onError(info);
}

bool isRestartOrStuffing(unsigned char code) {
    return code == 0x00 || (code >= 0xD0 && code <= 0xD7);
}

// The scans of a JPEG file, counted by walking its marker segments without decoding; stops
// counting once past `most`. In entropy-coded data 0xFF is followed only by 0x00 or a restart
// code, so the next other code after a scan's header is the marker that ends the scan.
int countScans(const unsigned char* data, size_t size, int most) {
    int scans = 0;
    size_t at = 2; // after the start-of-image marker
    while (scans <= most && at + 1 < size) {
        if (data[at] != 0xFF || data[at + 1] == 0xFF) {
            ++at; // stray or fill bytes, which libjpeg skips too
            continue;
        }
        const unsigned char code = data[at + 1];
        if (code == 0xD9)
            break;
        if (code == 0x01 || isRestartOrStuffing(code) || at + 3 >= size) {
            at += 2;
            continue;
        }
        at += 2 + ((size_t{data[at + 2]} << 8) | data[at + 3]);
        if (code != 0xDA)
            continue;
        ++scans;
        while (at + 1 < size) {
            const void* mark = std::memchr(data + at, 0xFF, size - at - 1);
            if (!mark) {
                at = size;
                break;
            }
            at = static_cast<size_t>(static_cast<const unsigned char*>(mark) - data);
            if (!isRestartOrStuffing(data[at + 1]))
                break;
            at += 2;
        }
    }
    return scans;
}

// The largest libjpeg scale 1/8, 1/4, 1/2 or 1/1 that still gives at least `want` pixels.
int scaleDenominator(int size, int want) {
    for (int denominator : {8, 4, 2}) {
        if ((size + denominator - 1) / denominator >= want)
            return denominator;
    }
    return 1;
}

// Decodes into `out` (RGB); false on any error or warning, or beyond `limits`.
bool decode(const unsigned char* data, size_t size, int wantWidth, int wantHeight,
            const ThumbnailLimits& limits, Picture& out, int& sourceWidth, int& sourceHeight) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    ProgressGuard guard{{}, &limits, Clock::now() + limits.budget};
    guard.base.progress_monitor = onProgress;
    // Nothing with a destructor may live between here and the jump target.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &guard.base;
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
    jpeg_destroy_decompress(&info);
    return true;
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

std::optional<Picture> LoadFittedThumbnail(int width, int height, const std::string& path,
                                           const ThumbnailLimits& limits) {
    const SmallFile file = ReadSmallFile(path, kLargestThumbnailFileBytes);
    if (!file.error.empty())
        return std::nullopt;
    return FitThumbnail(width, height, reinterpret_cast<const unsigned char*>(file.data.data()),
                        file.data.size(), limits);
}

std::optional<Picture> FitThumbnail(int width, int height, const unsigned char* data, size_t size,
                                    const ThumbnailLimits& limits) {
    if (!data || size == 0 || size > static_cast<size_t>(kLargestThumbnailFileBytes) ||
        width <= 0 || height <= 0)
        return std::nullopt;
    // Refused before decoding starts; the decoder's guard counts again as it reads.
    if (countScans(data, size, limits.mostScans) > limits.mostScans)
        return std::nullopt;
    Picture decoded;
    int sourceWidth = 0;
    int sourceHeight = 0;
    if (!decode(data, size, width, height, limits, decoded, sourceWidth, sourceHeight))
        return std::nullopt;
    FitRect at = FitRectKeepAspect({0, 0, width, height}, sourceWidth, sourceHeight, false);
    Picture fitted = shrink(decoded, at.width, at.height);
    Picture box(width, height);
    for (int y = 0; y < at.height; ++y)
        std::copy_n(fitted.Row(y), at.width * 3, box.Row(at.top + y) + at.left * 3);
    return box;
}
