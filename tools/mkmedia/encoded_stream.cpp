/*
 * Connects one encoder to one muxer stream and turns library error codes into MediaError through
 * check. The constructor finds the encoder and adds the stream. The caller then sets the context's
 * parameters and calls open(), which copies them to the stream. Each send() encodes a frame, or
 * drains on nullptr, and writes every packet ready, shifted by the stream's start offset.
 */
#include "tools/mkmedia/encoded_stream.h"

extern "C" {
#include <libavutil/error.h>
}

// A non-negative code is returned unchanged, so callers can use the value.
int check(int code, const std::string& what) {
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        throw MediaError(what + ": " + text);
    }
    return code;
}

// The stream is added to the muxer here, so stream indexes follow construction order.
EncodedStream::EncodedStream(AVFormatContext* muxer, const char* encoderName, double startSeconds)
    : muxer_(muxer), codec_(avcodec_find_encoder_by_name(encoderName)),
      startSeconds_(startSeconds) {
    if (!codec_)
        throw MediaError(std::string("no encoder named ") + encoderName);
    context_ = avcodec_alloc_context3(codec_);
    stream_ = avformat_new_stream(muxer_, nullptr);
    packet_ = av_packet_alloc();
    if (!context_ || !stream_ || !packet_)
        throw MediaError("out of memory");
    context_->thread_count = 1;
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER)
        context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

// The stream is not freed here, because it belongs to the muxer.
EncodedStream::~EncodedStream() {
    av_packet_free(&packet_);
    avcodec_free_context(&context_);
}

void EncodedStream::open(AVDictionary** options) {
    check(avcodec_open2(context_, codec_, options), std::string("opening ") + codec_->name);
    check(avcodec_parameters_from_context(stream_->codecpar, context_), "stream parameters");
    stream_->time_base = context_->time_base;
    stream_->avg_frame_rate = context_->framerate;
    stream_->sample_aspect_ratio = context_->sample_aspect_ratio;
}

void EncodedStream::send(const AVFrame* frame) {
    check(avcodec_send_frame(context_, frame), std::string("encoding ") + codec_->name);
    writePackets();
}

// With a start of 0.5 s and a 1/90000 time base, the offset is 45000 ticks; the + 0.5 rounds to
// the nearest microsecond.
void EncodedStream::writePackets() {
    // The muxer may change the stream's time base in its header, so the offset is taken late.
    int64_t offset = av_rescale_q(static_cast<int64_t>(startSeconds_ * AV_TIME_BASE + 0.5),
                                  AV_TIME_BASE_Q, stream_->time_base);
    while (true) {
        int result = avcodec_receive_packet(context_, packet_);
        // EAGAIN means the encoder needs more input, and EOF means it is fully drained.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, std::string("encoding ") + codec_->name);
        av_packet_rescale_ts(packet_, context_->time_base, stream_->time_base);
        if (packet_->pts != AV_NOPTS_VALUE)
            packet_->pts += offset;
        if (packet_->dts != AV_NOPTS_VALUE)
            packet_->dts += offset;
        packet_->stream_index = stream_->index;
        check(av_interleaved_write_frame(muxer_, packet_), "writing a packet");
    }
}
