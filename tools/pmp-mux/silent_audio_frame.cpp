/*
 * Makes one coded frame of silence for an audio stream. For MP3 it keeps the four header bytes of
 * the last real frame and zeroes the rest, so the frame keeps its size. For any other codec it
 * runs the library's AAC encoder on a frame of silent samples and puts an ADTS header before the
 * first packet. makeSilentAudioFrame picks the path by codec id and sets the error text when
 * either path fails.
 */
#include "tools/pmp-mux/silent_audio_frame.h"

#include "tools/pmp-mux/adts_header.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/samplefmt.h>
}

namespace {

// An MP3 frame whose side information is all zero decodes to silence; without a CRC the
// cleared bytes need no checksum.
bool silentMp3Frame(const std::vector<uint8_t>& lastFrame, std::vector<uint8_t>& frame) {
    // Fewer than four bytes hold no whole frame header to copy, so no silent frame can be made.
    if (lastFrame.size() < 4)
        return false;
    frame.assign(lastFrame.size(), 0);
    std::copy(lastFrame.begin(), lastFrame.begin() + 4, frame.begin());
    // The lowest bit of the second header byte is the MPEG audio protection bit; when set, no CRC
    // follows the header.
    frame[1] |= 0x01; // no CRC
    return true;
}

// Owns the context, frame and packet; the destructor frees whatever encode managed to allocate, so
// every early false return leaves nothing behind.
class SilenceEncoder {
public:
    ~SilenceEncoder() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&context_);
    }

    bool encode(const AVCodecParameters& codec, std::vector<uint8_t>& out) {
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
        context_ = encoder ? avcodec_alloc_context3(encoder) : nullptr;
        if (!context_)
            return false;
        // Sample rate and channel count come from the source stream so the silent frame fits into
        // it.
        context_->sample_rate = codec.sample_rate;
        context_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&context_->ch_layout, codec.ch_layout.nb_channels);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_ || avcodec_open2(context_, encoder, nullptr) < 0)
            return false;
        // frame_size is only known once avcodec_open2 has succeeded, so the sample buffer is made
        // after opening.
        frame_->nb_samples = context_->frame_size;
        frame_->format = context_->sample_fmt;
        if (av_channel_layout_copy(&frame_->ch_layout, &context_->ch_layout) < 0 ||
            av_frame_get_buffer(frame_, 0) < 0)
            return false;
        av_samples_set_silence(frame_->extended_data, 0, frame_->nb_samples,
                               codec.ch_layout.nb_channels, context_->sample_fmt);
        // The encoder holds back a few frames before its first packet.
        for (int sent = 0; sent < 8; ++sent) {
            // The same silent frame is sent up to eight times; the first packet that comes out is
            // the result, and false means none came after eight.
            if (avcodec_send_frame(context_, frame_) < 0)
                return false;
            if (avcodec_receive_packet(context_, packet_) >= 0) {
                // The ADTS header is sized from the packet and written first, then the packet's
                // bytes follow it.
                appendAdtsHeader(codec, packet_->size, out);
                out.insert(out.end(), packet_->data, packet_->data + packet_->size);
                return true;
            }
        }
        return false;
    }

private:
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
};

} // namespace

bool makeSilentAudioFrame(const AVCodecParameters& codec, const std::vector<uint8_t>& lastFrame,
                          std::vector<uint8_t>& frame, std::string& error) {
    // Both paths write into an empty frame; the encoder path appends to it.
    frame.clear();
    // Every codec but MP3 goes to the AAC encoder; the temporary SilenceEncoder frees its
    // resources at the end of this statement.
    bool made = codec.codec_id == AV_CODEC_ID_MP3 ? silentMp3Frame(lastFrame, frame)
                                                  : SilenceEncoder().encode(codec, frame);
    if (!made)
        error = "cannot make the silence that fills the audio up to the end of the video";
    return made;
}
