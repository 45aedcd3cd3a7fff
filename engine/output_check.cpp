/*
 * Checks a written file by decoding from it: it opens the file and picks the best video and audio
 * streams. It then reads packets until both have produced a frame or a packet limit is hit.
 * Decoders of either kind that are still empty are flushed to drain any delayed output. Library
 * objects are held in unique_ptrs with custom deleters, so every early return frees them. The
 * decoders are declared after the input, so they are destroyed before the input context closes.
 */
#include "engine/output_check.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine {

namespace {

// Enough for the first picture of any file the engine writes.
constexpr int kMostPacketsRead = 4096;

// avformat_close_input takes a pointer to the pointer, so the deleter passes its own copy's
// address.
struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct DecoderCloser {
    void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Decoder = std::unique_ptr<AVCodecContext, DecoderCloser>;

Decoder open_decoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    // A missing decoder leaves the pointer empty, and the check below then returns null.
    Decoder decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

// Feeds `packet` (null: the end) and tells whether a frame came out.
bool decodes(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame) {
    // At the end (null packet) a send error is ignored, since a decoder that is already drained
    // can still be polled for frames.
    if (avcodec_send_packet(decoder, packet) < 0 && packet)
        return false;
    bool got = false;
    while (avcodec_receive_frame(decoder, frame) == 0) {
        got = true;
        // Only whether a frame appeared matters, so every frame is dropped as soon as it is
        // received, and the loop empties the decoder.
        av_frame_unref(frame);
    }
    return got;
}

} // namespace

bool holds_picture_and_sound(const std::string& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        return false;
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return false;
    int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int audio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video < 0 || audio < 0)
        return false;
    Decoder decoders[2] = {open_decoder(input->streams[video]),
                           open_decoder(input->streams[audio])};
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!decoders[0] || !decoders[1] || !packet || !frame)
        return false;
    bool found[2] = {false, false};
    for (int read = 0; read < kMostPacketsRead && !(found[0] && found[1]); read++) {
        if (av_read_frame(input.get(), packet.get()) < 0)
            break;
        // Packets of streams other than the two chosen ones map to -1 and are skipped.
        int which = packet->stream_index == video ? 0 : packet->stream_index == audio ? 1 : -1;
        if (which >= 0 && !found[which])
            found[which] = decodes(decoders[which].get(), packet.get(), frame.get());
        av_packet_unref(packet.get());
    }
    // Decoders with a delay can hold their first frame until end of input, so a kind not yet found
    // is flushed once before giving up.
    for (int which : {0, 1}) {
        if (!found[which])
            found[which] = decodes(decoders[which].get(), nullptr, frame.get());
    }
    return found[0] && found[1];
}

} // namespace engine
