/*
 * Owns an opened input. The destructor frees the decoders, then either closes the registered
 * source and frees its allocated context or closes the demuxer's context; read_packet goes to
 * whichever one serves the input.
 */
#include "engine/input_file.h"

#include "engine/engine_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine {

OpenedInput::~OpenedInput() {
    for (AVCodecContext*& decoder : decoders)
        avcodec_free_context(&decoder);
    if (source) {
        source->close();
        avformat_free_context(context);
    } else if (context) {
        avformat_close_input(&context);
    }
}

int OpenedInput::read_packet(AVPacket* packet) {
    if (source)
        return source->read_packet(packet);
    return av_read_frame(context, packet);
}

} // namespace engine
