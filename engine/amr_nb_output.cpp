/*
 * Sends output streams whose context asks for AMR-NB but has no codec attached to a separate
 * encoder. open_amr_nb_output checks the rate and channel count, starts the encoder and sets the
 * context fields the writer reads. encode_amr_nb_frame codes one frame into the stream's own
 * buffer and writes it as a packet stamped with sync_opts.
 */
#include "engine/amr_nb_output.h"

#include "engine/messages.h"
#include "engine/packet_writer.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace engine {

bool wants_amr_nb_encoder(const OutputStream& ost) {
    const AVCodecContext* enc = ost.encoder;
    // A context that already has a codec attached is encoded by the library, so only one without a
    // codec takes this path.
    return !enc->codec && enc->codec_id == AV_CODEC_ID_AMR_NB;
}

bool open_amr_nb_output(OutputStream& ost) {
    AVCodecContext* enc = ost.encoder;
    if (enc->sample_rate != AmrNbEncoder::kSampleRate) {
        message("A>AMR-NB needs a sample rate of 8000 Hz (-ar 8000), not %d\n", enc->sample_rate);
        return false;
    }
    if (enc->ch_layout.nb_channels != 1) {
        message("A>AMR-NB needs one channel (-ac 1), not %d\n", enc->ch_layout.nb_channels);
        return false;
    }
    auto output = std::make_unique<AmrNbOutput>();
    if (!output->encoder.open(enc->bit_rate)) {
        message("A>Could not start the AMR-NB encoder\n");
        return false;
    }
    // The context reports the rate actually coded: a request of 8000 becomes 7950, because MR795
    // is the nearest mode.
    enc->bit_rate = output->encoder.mode_bit_rate();
    enc->frame_size = AmrNbEncoder::kFrameSamples;
    enc->sample_fmt = AV_SAMPLE_FMT_S16;
    enc->time_base = AVRational{1, AmrNbEncoder::kSampleRate};
    ost.amr_nb = std::move(output);
    return true;
}

int64_t encode_amr_nb_frame(Conversion& c, OutputStream& ost, const uint8_t* samples, int count) {
    AmrNbOutput& amr = *ost.amr_nb;
    const auto* speech = reinterpret_cast<const int16_t*>(samples);
    // A short frame is copied into last_frame and padded with zeros, because encode reads a whole
    // kFrameSamples block from its input.
    if (count < AmrNbEncoder::kFrameSamples) {
        std::copy_n(speech, count, amr.last_frame.begin());
        std::fill(amr.last_frame.begin() + count, amr.last_frame.end(), 0);
        speech = amr.last_frame.data();
    }
    int size = amr.encoder.encode(speech, amr.packet_data.data());
    // A failed or empty encode writes no packet and adds 0 bytes to the totals.
    if (size <= 0)
        return 0;
    // The packet borrows the frame's bytes; the writer copies what it keeps.
    AVPacket* packet = c.encoded;
    packet->data = amr.packet_data.data();
    packet->size = size;
    packet->pts = packet->dts = ost.sync_opts;
    packet->duration = AmrNbEncoder::kFrameSamples;
    packet->flags |= AV_PKT_FLAG_KEY;
    ost.last_key = 1;
    write_packet(ost, packet, ost.encoder->time_base);
    av_packet_unref(packet);
    return size;
}

} // namespace engine
