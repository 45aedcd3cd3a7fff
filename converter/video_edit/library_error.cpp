/*
 * Fills a zeroed buffer with av_strerror's text for the code and returns it.
 */
#include "converter/video_edit/library_error.h"

extern "C" {
#include <libavutil/error.h>
}

std::string LibraryErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
