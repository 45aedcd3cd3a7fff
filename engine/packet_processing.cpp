/*
 * Handles one packet of one input stream. process_packet first moves the stream's clocks to the
 * packet's dts. It then writes the packet whole to every output stream that copies this input. For
 * a decoded stream it also decodes the packet and passes each frame through the audio or video
 * path: convert, pace, then do_audio_out or do_video_out for each encoding output fed by this
 * input. A null packet drains the decoder and then flushes those encoders. One static sample
 * buffer, the Conversion's shared decoded frame and its encoded packet are reused across calls.
 */
#include "engine/packet_processing.h"

#include "engine/audio_output.h"
#include "engine/conversion_prepare.h"
#include "engine/encoder_feed.h"
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/packet_writer.h"
#include "engine/settings.h"
#include "engine/time_stamps.h"
#include "engine/video_output.h"

#include <algorithm>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
}

namespace engine {

namespace {

// Starting size of the decode buffer in bytes; it grows when a frame needs more and never shrinks.
constexpr size_t kMinDecodeBuffer = 131072;

// Decoded audio as 16-bit interleaved samples; kept from call to call.
std::vector<uint8_t>& decode_buffer() {
    // A function-local static, so every stream and call shares one buffer; a pointer into it stays
    // valid only until the next decoded_samples call resizes it.
    static std::vector<uint8_t> buffer(kMinDecodeBuffer);
    return buffer;
}

// Turns a stamp in `time_base` into microseconds (AV_TIME_BASE units), the unit of pts and
// next_pts.
int64_t to_microseconds(int64_t value, AVRational time_base) {
    return av_rescale_q(value, time_base, AV_TIME_BASE_Q);
}

// Matches outputs to `ist` by address through source_index, so only output streams fed by this
// very input are visited.
template <typename Each> void for_each_output(Conversion& c, const InputStream& ist, Each each) {
    for (auto& ost : c.output_streams) {
        if (c.input_streams[ost->source_index].get() == &ist)
            each(*ost);
    }
}

// Rate emulation sleeps until the wall time since ist.start reaches frame / rate. For example, at
// 25/1 with frame 50 the target is 2,000,000 µs; if 1.5 s have passed it sleeps 0.5 s. The frame
// counter grows once per call.
void pace_native_rate(InputStream& ist) {
    if (!ist.rate_emulate || ist.frame_rate.num <= 0)
        return;
    int64_t target = av_rescale(ist.frame, 1000000LL * ist.frame_rate.den, ist.frame_rate.num);
    int64_t elapsed = av_gettime() - ist.start;
    if (target > elapsed)
        std::this_thread::sleep_for(std::chrono::microseconds(target - elapsed));
    ist.frame++;
}

// A start time of zero means no offset; otherwise anything whose pts (microseconds) lies before it
// is dropped.
bool before_start_offset(const InputStream& ist) {
    int64_t start = settings().start_time;
    return start && ist.pts < start;
}

// In double precision: the stamps come from the file and their sum may leave the 64-bit range.
double sync_time(const Conversion& c, const InputStream& ist) {
    // The result is in seconds. For example, ts_offset 0, pts 3,500,000 and start 1,000,000 give
    // 2.5.
    const OpenedInput& file = *c.input_files[ist.file_index].opened;
    return (static_cast<double>(file.ts_offset) + static_cast<double>(ist.pts) -
            static_cast<double>(settings().start_time)) *
           0.000001;
}

// Converts the decoded frame to 16-bit interleaved samples; returns their byte size.
int decoded_samples(InputStream& ist, const AVFrame* frame) {
    // Bytes needed are samples × channels × 2; for example, 1024 stereo samples need 4096.
    int channels = frame->ch_layout.nb_channels;
    size_t needed = static_cast<size_t>(frame->nb_samples) * channels * 2;
    std::vector<uint8_t>& buffer = decode_buffer();
    if (buffer.size() < needed)
        buffer.resize(needed);
    // Runs before follow_audio_format updates last_sample_rate and last_channels, so a rate or
    // channel change is still seen here and the converter is rebuilt for it.
    if (frame->format != ist.converter_format || !ist.sample_converter ||
        frame->sample_rate != ist.last_sample_rate || channels != ist.last_channels) {
        swr_free(&ist.sample_converter);
        auto* layout = const_cast<AVChannelLayout*>(&frame->ch_layout);
        // Input and output keep the same layout and rate; only the sample format changes, to
        // interleaved 16-bit.
        swr_alloc_set_opts2(&ist.sample_converter, layout, AV_SAMPLE_FMT_S16, frame->sample_rate,
                            layout, static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                            0, nullptr);
        // A converter that cannot be built ends the call through ENGINE_ABORT.
        if (!ist.sample_converter || swr_init(ist.sample_converter) < 0)
            ENGINE_ABORT();
        ist.converter_format = frame->format;
    }
    uint8_t* out[1] = {buffer.data()};
    // The output room is nb_samples, which the buffer was sized for above; a zero or negative
    // result yields 0 bytes.
    int samples = swr_convert(ist.sample_converter, out, frame->nb_samples,
                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    return samples > 0 ? samples * channels * 2 : 0;
}

// Acts only on a change of rate or channel count. It reconfigures resampling on each encoding
// output of this input, reports the change and stores the new values, so the next frame of the
// same shape returns at once.
void follow_audio_format(Conversion& c, InputStream& ist, const AVFrame* frame) {
    int rate = frame->sample_rate, channels = frame->ch_layout.nb_channels;
    if (rate == ist.last_sample_rate && channels == ist.last_channels)
        return;
    for_each_output(c, ist, [&](OutputStream& ost) {
        if (ost.encoding_needed)
            setup_audio_resampling(ost, rate, channels);
    });
    message("\nChanged audio rate : sample_rate:%d  channels:%d\n", rate, channels);
    ist.last_sample_rate = rate;
    ist.last_channels = channels;
}

// Volume is a percentage. For example, at 200 a sample of 20000 becomes 40000 and is clamped to
// 32767; the 64-bit product keeps the multiply from overflowing.
void apply_volume(uint8_t* block, int size) {
    int volume = settings().audio_volume;
    if (volume == 100)
        return;
    auto* samples = reinterpret_cast<int16_t*>(block);
    for (int i = 0; i < size / 2; i++) {
        int64_t value = int64_t{samples[i]} * volume / 100;
        samples[i] = static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
    }
}

// The clock is advanced and pacing is done before the start-offset and empty checks, so dropped
// blocks still move time. For example, 1024 samples at 48000 Hz add 21333 µs to next_pts.
void output_audio(Conversion& c, InputStream& ist, const AVFrame* frame) {
    int size = decoded_samples(ist, frame);
    follow_audio_format(c, ist, frame);
    ist.next_pts =
        add_time(ist.next_pts, av_rescale(frame->nb_samples, 1000000, frame->sample_rate));
    uint8_t* block = decode_buffer().data();
    apply_volume(block, size);
    pace_native_rate(ist);
    if (before_start_offset(ist) || size <= 0)
        return;
    for_each_output(c, ist, [&](OutputStream& ost) {
        if (!ost.encoding_needed)
            return;
        ost.sync_ipts = sync_time(c, ist);
        do_audio_out(c, ost, ist, block, size);
    });
}

// The deinterlacer is created on first use and kept per input stream; the frame it returns may
// differ from the one passed in.
AVFrame* deinterlaced(InputStream& ist, AVFrame* frame) {
    if (!settings().do_deinterlace)
        return frame;
    if (!ist.deinterlacer)
        ist.deinterlacer = std::make_unique<Deinterlacer>();
    return ist.deinterlacer->process(frame);
}

// The quality is taken from the decoder's frame before deinterlacing. next_pts moves on by one
// frame period; at 30000/1001 that is 1000000 × 1001 / 30000, rounded to 33367 µs.
void output_video(Conversion& c, InputStream& ist, AVFrame* decoded) {
    ist.quality = decoded->quality;
    AVFrame* frame = deinterlaced(ist, decoded);
    if (ist.frame_rate.num > 0 && ist.frame_rate.den > 0)
        ist.next_pts =
            add_time(ist.next_pts, av_rescale(1000000, ist.frame_rate.den, ist.frame_rate.num));
    pace_native_rate(ist);
    if (before_start_offset(ist))
        return;
    for_each_output(c, ist, [&](OutputStream& ost) {
        if (!ost.encoding_needed)
            return;
        ost.sync_ipts = sync_time(c, ist);
        do_video_out(c, ost, ist, frame);
    });
}

// Without a decoder, the time moves on by the packet's own length.
void advance_copied_time(InputStream& ist) {
    // Audio advances by a figure derived from frame size, sample rate and channel count, and video
    // by one frame period. Any other kind, or a missing figure, leaves next_pts unchanged. Pacing
    // runs in every case.
    AVCodecParameters* par = ist.stream->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 && par->frame_size > 0 &&
        par->ch_layout.nb_channels > 0)
        ist.next_pts = add_time(ist.next_pts, av_rescale(par->frame_size, 1000000,
                                                         static_cast<int64_t>(par->sample_rate) *
                                                             par->ch_layout.nb_channels));
    else if (par->codec_type == AVMEDIA_TYPE_VIDEO && ist.frame_rate.num > 0 &&
             ist.frame_rate.den > 0)
        ist.next_pts =
            add_time(ist.next_pts, av_rescale(1000000, ist.frame_rate.den, ist.frame_rate.num));
    pace_native_rate(ist);
}

// Writes the packet for every output stream that copies `ist`.
void copy_packet(Conversion& c, InputStream& ist, const AVPacket* packet) {
    // Streams that are decoded get their clock advanced by the decode path instead, so it is not
    // advanced twice.
    AVCodecParameters* par = ist.stream->codecpar;
    if (!ist.decoding_needed)
        advance_copied_time(ist);
    if (before_start_offset(ist))
        return;
    // The input file's time offset, in microseconds, is rescaled to this stream's time base and
    // added to pts and dts of each copy.
    int64_t offset = av_rescale_q(c.input_files[ist.file_index].opened->ts_offset, AV_TIME_BASE_Q,
                                  ist.stream->time_base);
    for_each_output(c, ist, [&](OutputStream& ost) {
        if (ost.encoding_needed)
            return;
        ost.sync_ipts = sync_time(c, ist);
        // c.encoded is shared: each output gets a fresh reference, which is dropped after writing
        // so the next output can reuse the packet.
        AVPacket* out = c.encoded;
        if (av_packet_ref(out, packet) < 0)
            return;
        out->pts = add_time(out->pts, offset);
        out->dts = add_time(out->dts, offset);
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            // Anything other than audio counts toward the video total and advances the output's
            // sync_opts by one.
            conversion_totals().audio_size += out->size;
        } else {
            conversion_totals().video_size += out->size;
            ost.sync_opts++;
        }
        ost.last_key = (out->flags & AV_PKT_FLAG_KEY) != 0;
        // The times are still in the input stream's time base; write_packet rescales them to the
        // output stream.
        write_packet(ost, out, ist.stream->time_base);
        av_packet_unref(out);
        ost.frame_number++;
    });
}

// For audio encoders with frame_size ≤ 1, both the FIFO flush and finish_encoding are skipped.
// Other audio encoders flush the FIFO first, and video goes straight to finish_encoding.
void flush_encoders(Conversion& c, const InputStream& ist) {
    for_each_output(c, ist, [&](OutputStream& ost) {
        if (!ost.encoding_needed)
            return;
        if (ost.encoder->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (ost.encoder->frame_size <= 1)
                return;
            flush_audio_fifo(c, ost);
        }
        finish_encoding(c, ost);
    });
}

// Returns -1 in these cases: a media type other than audio or video, a send failure other than
// EOF, a receive failure, or an audio frame with no rate or channels. A null packet puts the
// decoder into drain mode, so the loop empties it until EOF.
int decode_and_output(Conversion& c, InputStream& ist, AVPacket* packet) {
    AVCodecContext* decoder = ist.decoder;
    AVMediaType kind = ist.stream->codecpar->codec_type;
    if (kind != AVMEDIA_TYPE_AUDIO && kind != AVMEDIA_TYPE_VIDEO)
        return -1;
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF)
        return -1;
    AVFrame* frame = c.decoded;
    // The first frame keeps the pts that process_packet took from the packet's dts; each later
    // frame of the same packet takes next_pts as advanced by the frame before it.
    bool first = true;
    for (;;) {
        result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0)
            return -1;
        if (!first && ist.next_pts != AV_NOPTS_VALUE)
            ist.pts = ist.next_pts;
        first = false;
        // A block that says it has no rate or no channels cannot be converted: it is
        // skipped as a decoding error.
        if (kind == AVMEDIA_TYPE_AUDIO &&
            (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0)) {
            av_frame_unref(frame);
            // Frames already output for this packet stay output; no further frames of this packet
            // are received.
            return -1;
        }
        if (kind == AVMEDIA_TYPE_AUDIO)
            output_audio(c, ist, frame);
        else
            output_video(c, ist, frame);
        // The shared frame must be released before the next receive reuses it.
        av_frame_unref(frame);
    }
    return 0;
}

} // namespace

// Only packets with a dts reset pts and next_pts; with a null packet, pts catches up to next_pts
// before draining.
int process_packet(Conversion& c, InputStream& ist, AVPacket* packet) {
    if (!packet) {
        if (ist.next_pts != AV_NOPTS_VALUE)
            ist.pts = ist.next_pts;
    } else if (packet->dts != AV_NOPTS_VALUE) {
        int64_t dts = to_microseconds(packet->dts, ist.stream->time_base);
        if (dts != AV_NOPTS_VALUE)
            ist.next_pts = ist.pts = dts;
    }
    // For streams that are not decoded, a null packet does nothing: there is no decoder to drain
    // and no encoder fed by them.
    if (!ist.decoding_needed) {
        if (packet)
            copy_packet(c, ist, packet);
        return 0;
    }
    // A decoded input can also feed copying outputs; copy_packet skips the encoding ones.
    if (packet)
        copy_packet(c, ist, packet);
    if (decode_and_output(c, ist, packet) < 0)
        return -1;
    // The encoders are flushed only after the decoder's last frames have reached them.
    if (!packet)
        flush_encoders(c, ist);
    return 0;
}

} // namespace engine
