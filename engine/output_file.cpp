/*
 * Releases everything a created output holds: each stream's encoder context, then the byte stream
 * when the format writes to a file, and last the muxer context.
 */
#include "engine/output_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine {

CreatedOutput::~CreatedOutput() {
    for (OutputStreamSetup& setup : streams)
        avcodec_free_context(&setup.codec);
    if (context) {
        if (!(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
}

} // namespace engine
