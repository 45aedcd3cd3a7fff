/*
 * Encoded packets travel drain_encoder → write_encoded → write_packet. write_packet stamps the
 * stream index, rescales the times, raises mux_time and hands the packet to the interleaving
 * writer of the output at ost.file_index. Each output keeps its first write error; later packets
 * for that output are released without being written.
 */
#include "engine/packet_writer.h"

#include "engine/call_state.h"
#include "engine/messages.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
}

namespace engine {

namespace {

// The encoder's figures for the frame in `packet`: quality, picture type, plane errors.
void note_quality(OutputStream& ost, const AVPacket* packet) {
    // Side data layout read here: 32-bit little-endian quality at byte 0, picture type at byte 4,
    // error count at byte 5, then up to three 64-bit plane errors from byte 8. The key flag is
    // noted even when there is no side data.
    size_t size = 0;
    const uint8_t* stats = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
    ost.last_key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    if (!stats || size < 6)
        return;
    ost.last_quality = static_cast<int>(AV_RL32(stats));
    ost.last_picture_type = stats[4];
    int errors = stats[5];
    // Each error is read only if the side data reaches its end; for example, a size of 16 allows
    // one error.
    for (int i = 0; i < 3 && i < errors && size >= 8 + 8 * static_cast<size_t>(i + 1); i++)
        ost.last_error[i] = AV_RL64(stats + 8 + 8 * i);
}

} // namespace

void note_write_error(CreatedOutput& output, int error) {
    // Non-negative results, and any error after the first, are ignored, so the message appears
    // once per output.
    if (error >= 0 || output.write_error < 0)
        return;
    output.write_error = error;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    message("A>%s: could not write the output file: %s\n", output.filename.c_str(), text);
}

bool any_write_error() {
    for (const auto& output : call_state().outputs) {
        if (output->write_error < 0)
            return true;
    }
    return false;
}

void write_packet(OutputStream& ost, AVPacket* packet, AVRational time_base) {
    packet->stream_index = ost.stream->index;
    av_packet_rescale_ts(packet, time_base, ost.stream->time_base);
    if (packet->pts != AV_NOPTS_VALUE) {
        // The packet's end in seconds, in the output stream's time base; mux_time only ever grows.
        double end = (static_cast<double>(packet->pts) + static_cast<double>(packet->duration)) *
                     av_q2d(ost.stream->time_base);
        if (end > ost.mux_time)
            ost.mux_time = end;
    }
    CreatedOutput& output = *call_state().outputs[ost.file_index];
    if (output.write_error < 0) {
        // After a failure, packets for this output are released unwritten.
        av_packet_unref(packet);
        return;
    }
    note_write_error(output, av_interleaved_write_frame(output.context, packet));
}

int64_t write_encoded(OutputStream& ost, AVPacket* packet) {
    int64_t bytes = packet->size;
    AVCodecContext* encoder = ost.encoder;
    note_quality(ost, packet);
    // A missing duration is filled in the encoder's time base: 1 for video, frame_size samples for
    // audio.
    if (packet->duration == 0)
        packet->duration = encoder->codec_type == AVMEDIA_TYPE_VIDEO ? 1 : encoder->frame_size;
    if (ost.pass_log && encoder->stats_out)
        fputs(encoder->stats_out, ost.pass_log);
    write_packet(ost, packet, encoder->time_base);
    av_packet_unref(packet);
    return bytes;
}

int64_t drain_encoder(OutputStream& ost, AVPacket* packet) {
    int64_t bytes = 0;
    // Stops at the first non-zero result (EAGAIN, EOF or an error); sizes are summed before
    // write_encoded releases each packet.
    while (avcodec_receive_packet(ost.encoder, packet) == 0)
        bytes += write_encoded(ost, packet);
    return bytes;
}

} // namespace engine
