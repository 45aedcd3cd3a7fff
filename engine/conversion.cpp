#include "engine/conversion.h"

#include "engine/audio_output.h"
#include "engine/conversion_prepare.h"
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/packet_processing.h"
#include "engine/packet_writer.h"
#include "engine/progress_report.h"
#include "engine/progress_state.h"
#include "engine/settings.h"
#include "engine/time_stamps.h"

#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
}

namespace engine {

namespace {

constexpr int64_t kTimestampJump = 10000000; // microseconds

int frame_limit(const OutputStream& ost) {
    const Settings& s = settings();
    switch (ost.encoder->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return s.max_video_frames;
    case AVMEDIA_TYPE_AUDIO:
        return s.max_audio_frames;
    default:
        return s.max_data_frames;
    }
}

// Seconds of output produced: frames for video, samples taken in for encoded audio (those
// waiting for a whole encoder frame included), the written packets otherwise.
double output_time(const OutputStream& ost) {
    if (!ost.encoding_needed)
        return ost.mux_time;
    if (ost.encoder->codec_type == AVMEDIA_TYPE_VIDEO) {
        AVRational tb = ost.encoder->time_base;
        return static_cast<double>(ost.sync_opts) * tb.num / tb.den;
    }
    if (ost.audio_fifo)
        return static_cast<double>(ost.sync_opts + av_audio_fifo_size(ost.audio_fifo)) /
               ost.encoder->sample_rate;
    return ost.mux_time;
}

// The input file whose outputs are furthest behind, or -1 when the loop is over.
int choose_input(const Conversion& c, double* minimum) {
    int chosen = -1;
    *minimum = 1e100;
    for (const auto& ost : c.output_streams) {
        const InputStream& ist = *c.input_streams[ost->source_index];
        double time = output_time(*ost);
        if (!c.input_files[ist.file_index].eof_reached && time < *minimum) {
            *minimum = time;
            chosen = ist.file_index;
        }
        if (ost->frame_number >= frame_limit(*ost))
            return -1;
    }
    return chosen;
}

bool size_limit_reached() {
    const Settings& s = settings();
    if (!s.limit_filesize)
        return false;
    AVIOContext* pb = call_state().outputs[0]->context->pb;
    return pb && avio_tell(pb) > static_cast<int64_t>(s.limit_filesize) * 1024;
}

void absorb_timestamp_jump(Conversion& c, InputStream& ist, const AVPacket* packet) {
    if (packet->dts == AV_NOPTS_VALUE || ist.next_pts == AV_NOPTS_VALUE || settings().copy_ts)
        return;
    int64_t dts = av_rescale_q(packet->dts, ist.stream->time_base, AV_TIME_BASE_Q);
    int64_t delta = time_difference(dts, ist.next_pts);
    if (delta == AV_NOPTS_VALUE || std::llabs(delta) <= kTimestampJump)
        return;
    InputFile& file = c.input_files[ist.file_index];
    file.opened->ts_offset = add_time(file.opened->ts_offset, -delta);
    if (settings().verbose > 2)
        message("timestamp discontinuity %lld, new offset= %lld\n", static_cast<long long>(delta),
                static_cast<long long>(file.opened->ts_offset));
    for (int i = 0; i < file.nb_streams; i++) {
        InputStream& other = *c.input_streams[file.ist_index + i];
        other.next_pts = add_time(other.next_pts, delta);
        other.is_start = 1;
    }
}

// A file's reader may end with an error at a damaged tail, which is taken as its end; a
// registered source only reports one when its input broke off.
void end_input(InputFile& file, int error) {
    file.eof_reached = 1;
    if (error == AVERROR_EOF || !file.opened->source)
        return;
    file.read_error = error;
    char text[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(error, text, sizeof text);
    message("A>%s: read error: %s\n", file.opened->filename.c_str(), text);
}

bool any_input_broke_off(const Conversion& c) {
    for (const InputFile& file : c.input_files) {
        if (file.read_error)
            return true;
    }
    return false;
}

void main_loop(Conversion& c) {
    const Settings& s = settings();
    for (;;) {
        double minimum = 0;
        int file_index = choose_input(c, &minimum);
        if (file_index < 0)
            break;
        if (s.recording_time && minimum >= static_cast<double>(s.recording_time) / 1000000.0)
            break;
        if (size_limit_reached())
            break;
        InputFile& file = c.input_files[file_index];
        AVPacket* packet = c.packet;
        int read = file.opened->read_packet(packet);
        if (read < 0) {
            end_input(file, read);
            if (s.shortest)
                break;
        } else {
            if (s.dump)
                av_pkt_dump_log2(nullptr, AV_LOG_INFO, packet, s.dump_hex,
                                 file.opened->context->streams[packet->stream_index]);
            if (packet->stream_index >= 0 && packet->stream_index < file.nb_streams) {
                InputStream& ist = *c.input_streams[file.ist_index + packet->stream_index];
                if (!ist.discard) {
                    absorb_timestamp_jump(c, ist, packet);
                    if (process_packet(c, ist, packet) < 0) {
                        if (s.verbose >= 0)
                            message("A>Error while decoding stream #%d.%d\n", ist.file_index,
                                    ist.index);
                        av_packet_unref(packet);
                        continue;
                    }
                }
            }
            av_packet_unref(packet);
            print_report(c, false);
            pump_messages();
        }
        if (engine_stop_signal || any_write_error())
            break;
    }
}

// The trailer, and everything the byte stream still holds, reaches the file.
void finish_output(CreatedOutput& output) {
    if (!output.header_written)
        return;
    int result = av_write_trailer(output.context);
    if (result >= 0 && output.context->pb) {
        avio_flush(output.context->pb);
        result = output.context->pb->error;
    }
    note_write_error(output, result);
}

void flush_and_finish(Conversion& c) {
    for (auto& ist : c.input_streams) {
        if (ist->decoding_needed)
            process_packet(c, *ist, nullptr);
    }
    for (auto& output : call_state().outputs)
        finish_output(*output);
    print_report(c, true);
}

// A conversion that ran to its end without one frame for any output stream made an empty
// file (an input that could be opened but not decoded, a start beyond its end).
bool no_frame_written(const Conversion& c) {
    for (const auto& ost : c.output_streams) {
        if (ost->frame_number > 0)
            return false;
    }
    message("A>Nothing was converted: no picture or sound could be read from the input\n");
    return true;
}

// A video stream without one picture makes a movie that shows nothing, however much sound
// was read beside it (an input whose every picture is damaged); players refuse it.
bool video_stream_without_picture(const Conversion& c) {
    for (const auto& ost : c.output_streams) {
        if (ost->encoder->codec_type == AVMEDIA_TYPE_VIDEO && ost->frame_number == 0) {
            message("A>Nothing was converted for output stream #%d.%d: no picture could be read "
                    "from the input\n",
                    ost->file_index, ost->index);
            return true;
        }
    }
    return false;
}

bool nothing_converted(const Conversion& c) {
    if (engine_stop_signal)
        return false;
    return no_frame_written(c) || video_stream_without_picture(c);
}

} // namespace

int run_conversion() {
    engine_stop_signal = pending_stop();
    conversion_totals() = ConversionTotals{};
    Conversion c;
    if (prepare_conversion(c) < 0)
        return -1;
    if (!engine_stop_signal)
        main_loop(c);
    flush_and_finish(c);
    if (any_write_error())
        return -1;
    if (any_input_broke_off(c))
        return kInputBrokeOff;
    return nothing_converted(c) ? -1 : 0;
}

} // namespace engine
