// The progress parser over any chunk of converter output, and the Progress column text it
// leads to. The first bytes choose the device, the elapsed time and the item's range.
#include "converter/progress_text.h"
#include "fuzz/fuzz_check.h"
#include "profiles/device_table.h"
#include "runner/progress_parser.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

template <typename T> T take(const uint8_t*& data, size_t& size) {
    T value{};
    size_t n = size < sizeof value ? size : sizeof value;
    memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int device = take<uint8_t>(data, size) % kDeviceCount;
    int64_t elapsed = take<int32_t>(data, size);
    SourceItem item;
    item.beginSeconds = take<uint16_t>(data, size);
    item.endSeconds = item.beginSeconds + take<uint16_t>(data, size);
    item.status = kStatusConverting;
    std::string_view chunk(reinterpret_cast<const char*>(data), size);
    ProgressParser parser(device);
    parser.Parse(chunk, elapsed, elapsed, item);
    // A second chunk reads into the same item, as the runner does.
    parser.Parse(chunk.substr(chunk.size() / 2), elapsed + 500, elapsed + 500, item);
    parser.Finish(elapsed + 1000, elapsed + 1000, item);
    for (int status : {kStatusConverting, kStatusFirstPass, kStatusMuxingPmp, kStatusCanceled}) {
        item.status = status;
        ProgressCell cell = ProgressText(item);
        FUZZ_CHECK(cell.barPosition >= -1 && cell.barPosition <= 100);
        FUZZ_CHECK(cell.text.size() < 256);
    }
    return 0;
}
