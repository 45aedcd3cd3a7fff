// The thumbnail decoder over any file bytes, as the PSP manager reads a ".THM": the first two
// bytes give the box the picture is fitted into, the rest is the file.
#include "fuzz/fuzz_check.h"
#include "pspmanager/thumbnail_decoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    int width = 1 + data[0] % 200, height = 1 + data[1] % 150;
    std::optional<Picture> picture = FitThumbnail(width, height, data + 2, size - 2);
    if (!picture)
        return 0;
    FUZZ_CHECK(picture->width == width && picture->height == height);
    FUZZ_CHECK(picture->rgb.size() == static_cast<size_t>(width) * height * 3);
    return 0;
}
