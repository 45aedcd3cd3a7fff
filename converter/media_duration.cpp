/*
 * Reads a file's length through the clip source and sets the media library's log level so that
 * only errors print.
 */
#include "converter/media_duration.h"

#include "converter/video_edit/clip_source.h"

extern "C" {
#include <libavutil/log.h>
}

double MediaDuration(const std::string& path) {
    CClipSource clip;
    std::string error;
    return clip.OpenFile(path, error) ? clip.Duration() : 0;
}

void QuietMediaLibraryWarnings() {
    av_log_set_level(AV_LOG_ERROR);
}
