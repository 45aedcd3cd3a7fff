#include "converter/media_duration.h"

extern "C" {
#include <libavformat/avformat.h>
}

double MediaDuration(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return 0;
    double seconds = 0;
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->duration > 0)
        seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    avformat_close_input(&format);
    return seconds;
}

void QuietMediaLibraryWarnings() {
    av_log_set_level(AV_LOG_ERROR);
}
