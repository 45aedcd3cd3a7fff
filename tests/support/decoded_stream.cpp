/*
 * Demuxes one chosen stream of a file with FFmpeg and decodes it. open has to succeed before
 * forEachFrame is called: it picks the stream and sets up a single-threaded decoder from the
 * stream's parameters. forEachFrame sends the chosen stream's packets to the decoder and uses
 * drain to hand each ready frame to the callback. At end of file it sends a null packet to flush
 * the decoder, and the destructor frees whatever open managed to allocate.
 */
#include "tests/support/decoded_stream.h"

extern "C" {
#include <libavutil/error.h>
}

namespace testsupport {

std::string avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The FFmpeg free functions accept null pointers, so a stream whose open failed partway is
// released as well.
DecodedStream::~DecodedStream() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&decoder_);
    avformat_close_input(&input_);
}

bool DecodedStream::open(const std::string& path, AVMediaType type, int ordinal,
                         std::string& error) {
    int result = avformat_open_input(&input_, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = path + ": " + avErrorText(result);
        return false;
    }
    if ((result = avformat_find_stream_info(input_, nullptr)) < 0) {
        error = path + ": " + avErrorText(result);
        return false;
    }
    // ordinal counts down only on streams of the wanted type, so ordinal 1 with audio picks the
    // second audio stream.
    for (unsigned i = 0; i < input_->nb_streams && !stream_; ++i)
        if (input_->streams[i]->codecpar->codec_type == type && ordinal-- == 0)
            stream_ = input_->streams[i];
    if (!stream_) {
        error = path + ": no such stream";
        return false;
    }
    const AVCodec* codec = avcodec_find_decoder(stream_->codecpar->codec_id);
    decoder_ = codec ? avcodec_alloc_context3(codec) : nullptr;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!decoder_ || !packet_ || !frame_) {
        error = path + ": no decoder for the stream";
        return false;
    }
    decoder_->thread_count = 1;
    avcodec_parameters_to_context(decoder_, stream_->codecpar);
    // Tells the decoder the time base of the packets, so frame timestamps stay in the stream's
    // time base.
    decoder_->pkt_timebase = stream_->time_base;
    if ((result = avcodec_open2(decoder_, codec, nullptr)) < 0) {
        error = path + ": " + avErrorText(result);
        return false;
    }
    return true;
}

bool DecodedStream::drain(const std::function<bool(const AVFrame*)>& onFrame, std::string& error) {
    while (true) {
        int result = avcodec_receive_frame(decoder_, frame_);
        // EAGAIN means the decoder needs more input and EOF means it is fully flushed; neither is
        // an error.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            error = "decoding: " + avErrorText(result);
            return false;
        }
        bool more = onFrame(frame_);
        // The frame is released right after the callback returns, so the callback must not keep
        // the pointer.
        av_frame_unref(frame_);
        if (!more)
            return false;
    }
}

bool DecodedStream::forEachFrame(const std::function<bool(const AVFrame*)>& onFrame,
                                 std::string& error) {
    while (true) {
        int result = av_read_frame(input_, packet_);
        if (result == AVERROR_EOF)
            break;
        if (result < 0) {
            error = "reading: " + avErrorText(result);
            return false;
        }
        bool ours = packet_->stream_index == stream_->index;
        // A damaged packet is skipped, as a player would; the readers see the gap.
        if (ours)
            avcodec_send_packet(decoder_, packet_);
        av_packet_unref(packet_);
        // drain returns false both on a decoding error and on a stop from the callback; an empty
        // error tells them apart, and a stop counts as success.
        if (ours && !drain(onFrame, error))
            return error.empty();
    }
    // A null packet puts the decoder in draining mode, so frames it still holds come out before
    // the end.
    avcodec_send_packet(decoder_, nullptr);
    return drain(onFrame, error) || error.empty();
}

} // namespace testsupport
