// mkmedia: writes test clips whose pictures carry their frame index and whose audio streams
// each carry a tone, in the container and codecs asked for.

#include "tools/mkmedia/clip_options.h"
#include "tools/mkmedia/clip_writer.h"
#include "tools/mkmedia/encoded_stream.h"
#include "tools/mkmedia/subtitle_picture.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kMkmediaHelp, stdout);
            return 0;
        }
    std::string error;
    auto options = parseClipOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "mkmedia: %s (try --help)\n", error.c_str());
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    try {
        if (options->subtitlePicture)
            writeSubtitlePicture(*options);
        else
            writeClip(*options);
    } catch (const MediaError& e) {
        std::fprintf(stderr, "mkmedia: %s: %s\n", options->output.c_str(), e.what());
        return 1;
    }
    return 0;
}
