/*
 * Builds a conversion's state before any packet is read: the loop's shared packets and frame, the
 * stream tables, each output stream's source, and then, per output stream, either a copy of the
 * input's codec parameters or audio or picture work with both codecs marked as needed. It then
 * prints the formats and the stream mapping, opens the encoders (some on threads of their own) and
 * the decoders, sets the inputs' start times, copies the mapped metadata and writes each output's
 * header. Each step that can fail prints why and returns -1, and prepare_conversion stops at the
 * first one. Allocation failures exit or abort instead of returning.
 */
#include "engine/conversion_prepare.h"

#include "engine/amr_nb_output.h"
#include "engine/encoder_feed.h"
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/picture_work.h"
#include "engine/progress_state.h"
#include "engine/settings.h"
#include "engine/stream_tables.h"

#include <cerrno>
#include <cstring>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace engine {

namespace {

// Capacity of each audio FIFO in bytes of 16-bit samples, shared out over the channels: for
// stereo, 262144 / (2 * 2) = 65536 samples per channel.
constexpr int kFifoBytes = 262144;

// True when the output format keeps no codec tag table, or when its table maps `tag` back to `id`;
// a tag that the table gives to another codec is refused.
bool format_accepts_tag(const AVFormatContext* context, AVCodecID id, unsigned tag) {
    const AVOutputFormat* format = context->oformat;
    if (!format->codec_tag)
        return true;
    return av_codec_get_id(format->codec_tag, tag) == id;
}

// Stream copy: the output stream takes the input's codec parameters, time base and frame rate
// unchanged. A tag set on the encoder wins; otherwise the input's tag is kept only if the output
// format accepts it, and 0 leaves the choice to the writer.
void setup_copy(OutputStream& ost, InputStream& ist, const CreatedOutput& output) {
    AVCodecParameters* in = ist.stream->codecpar;
    AVCodecParameters* out = ost.stream->codecpar;
    unsigned wanted_tag = ost.encoder->codec_tag;
    avcodec_parameters_copy(out, in);
    out->codec_tag = wanted_tag ? wanted_tag
                     : format_accepts_tag(output.context, in->codec_id, in->codec_tag)
                         ? in->codec_tag
                         : 0;
    ost.stream->time_base = ist.stream->time_base;
    ost.stream->avg_frame_rate = ist.stream->avg_frame_rate;
    // The writer refuses a stream whose aspect differs from its codec's; the 3GP reader, for
    // one, reports 1:1 for H.263 pictures that say 12:11. Both take the codec's.
    AVRational sar =
        in->sample_aspect_ratio.num ? in->sample_aspect_ratio : ist.stream->sample_aspect_ratio;
    ost.stream->sample_aspect_ratio = out->sample_aspect_ratio = sar;
    // The encoder context mirrors the copied codec and rate, although it is never opened:
    // encoding_needed stays 0 for copied streams.
    ost.encoder->codec_id = in->codec_id;
    ost.encoder->sample_rate = in->sample_rate;
    if (in->codec_type == AVMEDIA_TYPE_AUDIO) {
        ist.last_sample_rate = in->sample_rate;
        ist.last_channels = in->ch_layout.nb_channels;
    }
}

// Pool of zeroed buffers, each one picture of the encoder's format and size with 64-byte
// alignment; when that size cannot be computed (0 or less) no pool is made, but work_picture is
// still allocated.
void allocate_picture_pool(OutputStream& ost) {
    int size =
        av_image_get_buffer_size(ost.encoder->pix_fmt, ost.encoder->width, ost.encoder->height, 64);
    if (size > 0)
        ost.picture_pool = av_buffer_pool_init(static_cast<size_t>(size), av_buffer_allocz);
    ost.work_picture = av_frame_alloc();
}

// AC-3 and DTS decoders mix down to fewer channels themselves.
bool ask_decoder_to_downmix(InputStream& ist, int channels) {
    // Only these decoders are asked; for any other, false leaves the decoder's own channel count
    // in place, and the resampler does the mixing.
    AVCodecID id = ist.decoder->codec_id;
    if (id != AV_CODEC_ID_AC3 && id != AV_CODEC_ID_EAC3 && id != AV_CODEC_ID_DTS)
        return false;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    // The default layout for `channels` (stereo for 2) goes into the decoder's "downmix" option,
    // searched in its child objects too; only a successful set lets the caller count on that
    // channel count.
    return av_opt_set_chlayout(ist.decoder, "downmix", &layout, AV_OPT_SEARCH_CHILDREN) >= 0;
}

// The FIFO holds 16-bit samples at the encoder's channel count. The decoder is not opened until
// open_decoders, so its rate and channels may still be 0 here, and then setup_audio_resampling
// only records whether resampling is needed. A six-channel AC-3 input feeding a stereo encoder is
// asked to downmix and is counted as 2 channels from then on.
void setup_audio_work(OutputStream& ost, InputStream& ist) {
    int channels = ost.encoder->ch_layout.nb_channels;
    ost.audio_fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, channels, kFifoBytes / (2 * channels));
    ist.last_sample_rate = ist.decoder->sample_rate;
    ist.last_channels = ist.decoder->ch_layout.nb_channels;
    if (ist.last_channels > channels && ask_decoder_to_downmix(ist, channels))
        ist.last_channels = channels;
    setup_audio_resampling(ost, ist.last_sample_rate, ist.last_channels);
}

// Does nothing for an encoder without a two-pass flag. The log name is the prefix plus the
// stream's position among output_streams, e.g. "ffmpeg2pass-0.log". PASS1 is tested first, so it
// wins when both flags are set.
int open_pass_log(OutputStream& ost, int position) {
    const Settings& s = settings();
    if (!(ost.encoder->flags & (AV_CODEC_FLAG_PASS1 | AV_CODEC_FLAG_PASS2)))
        return 0;
    std::string name = (s.pass_logfilename.empty() ? "ffmpeg2pass" : s.pass_logfilename) + "-" +
                       std::to_string(position) + ".log";
    if (ost.encoder->flags & AV_CODEC_FLAG_PASS1) {
        // Pass 1 keeps the file open for the encoder's statistics; OutputStream's destructor
        // closes it.
        ost.pass_log = fopen(name.c_str(), "w");
        if (!ost.pass_log) {
            message("%s: %s\n", name.c_str(), strerror(errno));
            return -1;
        }
        return 0;
    }
    FILE* file = fopen(name.c_str(), "r");
    if (!file) {
        message("%s: %s\n", name.c_str(), strerror(errno));
        return -1;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    // One byte more than the text, for the terminating NUL copied from c_str(); an empty log
    // becomes an empty string. OutputStream's destructor frees it.
    ost.encoder->stats_in = static_cast<char*>(av_malloc(text.size() + 1));
    if (!ost.encoder->stats_in) {
        message("A>Could not allocate log buffer\n");
        return -1;
    }
    memcpy(ost.encoder->stats_in, text.c_str(), text.size() + 1);
    return 0;
}

// The PSP writer fills its profile atom from the streams' bitrates: hand it the
// container's bitrate tags there.
void apply_mux_bitrate_tags(const CreatedOutput& output) {
    // Any other format keeps its streams' bit rates. This runs just before the header and after
    // open_encoders, so these values replace the bit rates copied from the encoders.
    if (strcmp(output.context->oformat->name, "psp") != 0)
        return;
    for (const OutputStreamSetup& setup : output.streams) {
        AVCodecParameters* par = setup.stream->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO)
            par->bit_rate = output.mux_video_bit_rate;
        else if (par->codec_type == AVMEDIA_TYPE_AUDIO)
            par->bit_rate = output.mux_audio_bit_rate;
    }
}

// The frame takes the encoder's sample format, layout and rate. Its length is the encoder's
// frame_size, or, for an encoder that takes any length (frame_size 0 or 1), 131072 bytes of 16-bit
// samples: 32768 per channel for stereo. Samples arrive as 16-bit interleaved, so any other
// encoder format gets a same-rate, same-layout converter. Failures exit or abort instead of
// returning.
void allocate_audio_frame(OutputStream& ost) {
    AVCodecContext* enc = ost.encoder;
    ost.audio_frame = av_frame_alloc();
    ost.audio_frame->format = enc->sample_fmt;
    av_channel_layout_copy(&ost.audio_frame->ch_layout, &enc->ch_layout);
    ost.audio_frame->sample_rate = enc->sample_rate;
    int samples = enc->frame_size > 1 ? enc->frame_size : 131072 / (2 * enc->ch_layout.nb_channels);
    ost.audio_frame->nb_samples = samples;
    if (av_frame_get_buffer(ost.audio_frame, 0) < 0)
        fail_exit();
    if (enc->sample_fmt != AV_SAMPLE_FMT_S16) {
        swr_alloc_set_opts2(&ost.encoder_converter, &enc->ch_layout, enc->sample_fmt,
                            enc->sample_rate, &enc->ch_layout, AV_SAMPLE_FMT_S16, enc->sample_rate,
                            0, nullptr);
        if (!ost.encoder_converter || swr_init(ost.encoder_converter) < 0)
            ENGINE_ABORT();
    }
}

int open_encoders(Conversion& c) {
    // The plan is made before any thread_count is lowered below, because wants_encoder_thread
    // refuses encoders whose thread_count is 1 or less; lowering one first would drop it from the
    // plan.
    std::vector<bool> plan = plan_encoder_threads(c.output_streams, settings().threads);
    for (size_t i = 0; i < c.output_streams.size(); i++) {
        OutputStream* ost = c.output_streams[i].get();
        if (!ost->encoding_needed)
            continue;
        AVCodecContext* enc = ost->encoder;
        bool threaded = plan[i];
        // On a thread of its own the encoder needs none of its own; one that wanted a thread
        // but found no core free gets none either, as the cores are busy.
        if (wants_encoder_thread(*ost))
            enc->thread_count = 1;
        // AMR-NB goes to an encoder of its own instead of avcodec_open2.
        if (wants_amr_nb_encoder(*ost)) {
            if (!open_amr_nb_output(*ost))
                return -1;
        } else if (!enc->codec) {
            message("A>Unsupported codec for output stream #%d.%d\n", ost->file_index, ost->index);
            return -1;
        } else if (avcodec_open2(enc, enc->codec, nullptr) < 0) {
            message("A>Error while opening codec for output stream #%d.%d - maybe incorrect "
                    "parameters such as bit_rate, rate, width or height\n",
                    ost->file_index, ost->index);
            return -1;
        }
        // Opening can set fields such as extradata and frame_size, so the stream's parameters and
        // time base are taken from the encoder again here.
        avcodec_parameters_from_context(ost->stream->codecpar, enc);
        ost->stream->time_base = enc->time_base;
        if (enc->codec_type == AVMEDIA_TYPE_VIDEO)
            ost->stream->avg_frame_rate = enc->framerate;
        conversion_totals().header_size += enc->extradata_size;
        if (enc->codec_type == AVMEDIA_TYPE_AUDIO)
            allocate_audio_frame(*ost);
        // The thread starts only after allocate_audio_frame, because start_encoder_thread skips an
        // audio stream that has no audio_frame.
        if (threaded)
            start_encoder_thread(*ost);
    }
    return 0;
}

// A decoder already chosen on the context is kept; otherwise the one for the stream's codec id is
// used. The frame rate falls back to the stream's r_frame_rate when the decoder's has a numerator
// or denominator of 0 or less.
int open_decoders(Conversion& c) {
    for (auto& ist : c.input_streams) {
        if (!ist->decoding_needed)
            continue;
        const AVCodec* codec = ist->decoder->codec
                                   ? ist->decoder->codec
                                   : avcodec_find_decoder(ist->stream->codecpar->codec_id);
        if (!codec) {
            message("A>Unsupported codec (id=%d) for input stream #%d.%d\n",
                    ist->stream->codecpar->codec_id, ist->file_index, ist->index);
            return -1;
        }
        if (avcodec_open2(ist->decoder, codec, nullptr) < 0) {
            message("A>Error while opening codec for input stream #%d.%d\n", ist->file_index,
                    ist->index);
            return -1;
        }
        AVRational rate = ist->decoder->framerate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = ist->stream->r_frame_rate;
        ist->frame_rate = rate;
    }
    return 0;
}

// next_pts starts at the stream's start time in microseconds: 900 in a 1/90000 time base gives
// 10000. An unknown start gives 0. When the input file has a nonzero ts_offset, next_pts is left
// as AV_NOPTS_VALUE.
void init_input_times(Conversion& c) {
    for (auto& ist : c.input_streams) {
        const OpenedInput& file = *c.input_files[ist->file_index].opened;
        ist->pts = 0;
        ist->next_pts =
            ist->stream->start_time != AV_NOPTS_VALUE
                ? av_rescale_q(ist->stream->start_time, ist->stream->time_base, AV_TIME_BASE_Q)
                : 0;
        if (file.ts_offset)
            ist->next_pts = AV_NOPTS_VALUE;
        ist->is_start = 1;
    }
}

// Both indices of every map are checked, and -1 is returned at the first bad one. Only the eight
// listed keys are copied, and only when present; a copied key replaces the output's value, and
// absent keys leave the output unchanged.
int copy_meta_data() {
    const CallState& state = call_state();
    for (const MetaDataMap& map : state.meta_data_maps) {
        if (map.out_file < 0 || map.out_file >= static_cast<int>(state.outputs.size())) {
            message("A>Invalid output file index %d map_meta_data(%d,%d)\n", map.out_file,
                    map.out_file, map.in_file);
            return -1;
        }
        if (map.in_file < 0 || map.in_file >= static_cast<int>(state.inputs.size())) {
            message("A>Invalid input file index %d map_meta_data(%d,%d)\n", map.in_file,
                    map.out_file, map.in_file);
            return -1;
        }
        AVDictionary* from = state.inputs[map.in_file]->context->metadata;
        AVDictionary** to = &state.outputs[map.out_file]->context->metadata;
        for (const char* key :
             {"title", "author", "copyright", "comment", "album", "year", "track", "genre"}) {
            if (AVDictionaryEntry* entry = av_dict_get(from, key, nullptr, 0))
                av_dict_set(to, key, entry->value, 0);
        }
    }
    return 0;
}

int write_headers() {
    const CallState& state = call_state();
    for (size_t f = 0; f < state.outputs.size(); f++) {
        // header_written marks each file whose header is in place; after a failure, the files from
        // that one on keep it false.
        CreatedOutput& output = *state.outputs[f];
        apply_mux_bitrate_tags(output);
        if (avformat_write_header(output.context, nullptr) < 0) {
            message("A>Could not write header for output file #%d (incorrect codec parameters "
                    "?)\n",
                    static_cast<int>(f));
            return -1;
        }
        output.header_written = true;
    }
    return 0;
}

} // namespace

// Resampling is needed when the channel count or rate differs from the encoder's, or when
// audio_sync_method is above 1: 44100 Hz stereo into an 8000 Hz mono encoder needs it. Both sides
// use 16-bit samples, and the input takes the default layout for its channel count. The old
// resampler is always freed first, so each call replaces it.
void setup_audio_resampling(OutputStream& ost, int in_rate, int in_channels) {
    AVCodecContext* enc = ost.encoder;
    ost.audio_resample = enc->ch_layout.nb_channels != in_channels || enc->sample_rate != in_rate ||
                         settings().audio_sync_method > 1;
    swr_free(&ost.audio_resampler);
    // Until the decoder has told the input's format there is nothing to set up.
    if (!ost.audio_resample || in_rate <= 0 || in_channels <= 0)
        return;
    AVChannelLayout in_layout;
    av_channel_layout_default(&in_layout, in_channels);
    swr_alloc_set_opts2(&ost.audio_resampler, &enc->ch_layout, AV_SAMPLE_FMT_S16, enc->sample_rate,
                        &in_layout, AV_SAMPLE_FMT_S16, in_rate, 0, nullptr);
    if (!ost.audio_resampler || swr_init(ost.audio_resampler) < 0) {
        message("Can't resample.  Aborting.\n");
        ENGINE_ABORT();
    }
}

int prepare_conversion(Conversion& c) {
    c.packet = av_packet_alloc();
    c.encoded = av_packet_alloc();
    c.decoded = av_frame_alloc();
    // These are shared by every stream, so failing to allocate them ends the process instead of
    // returning.
    if (!c.packet || !c.encoded || !c.decoded)
        fail_exit();
    build_input_tables(c);
    build_output_table(c);
    if (choose_sources(c) < 0)
        return -1;
    pump_messages();

    const CallState& state = call_state();
    // n is also the number in this stream's pass log name.
    for (size_t n = 0; n < c.output_streams.size(); n++) {
        OutputStream& ost = *c.output_streams[n];
        InputStream& ist = *c.input_streams[ost.source_index];
        if (ost.setup->copy) {
            setup_copy(ost, ist, *state.outputs[ost.file_index]);
            continue;
        }
        switch (kind_of(ost)) {
        case AVMEDIA_TYPE_AUDIO:
            setup_audio_work(ost, ist);
            break;
        case AVMEDIA_TYPE_VIDEO:
            // The picture path is chosen for the size the decoder reports before it is opened.
            choose_picture_path(ost, ist.decoder->width, ist.decoder->height);
            allocate_picture_pool(ost);
            break;
        // Only audio and video can be encoded here.
        default:
            ENGINE_ABORT();
        }
        ost.encoding_needed = 1;
        ist.decoding_needed = 1;
        if (open_pass_log(ost, static_cast<int>(n)) < 0)
            return -1;
    }

    // The streams' parameters are refreshed from the encoder contexts so av_dump_format prints the
    // settings asked for; open_encoders copies them again once the encoders are open.
    for (auto& ost : c.output_streams) {
        if (ost->encoding_needed)
            avcodec_parameters_from_context(ost->stream->codecpar, ost->encoder);
    }
    for (size_t f = 0; f < state.outputs.size(); f++)
        av_dump_format(state.outputs[f]->context, static_cast<int>(f),
                       state.outputs[f]->filename.c_str(), 1);
    if (settings().verbose >= 0) {
        message("Stream mapping:\n");
        for (const auto& ost : c.output_streams) {
            const InputStream& ist = *c.input_streams[ost->source_index];
            message("  Stream #%d.%d -> #%d.%d\n", ist.file_index, ist.index, ost->file_index,
                    ost->index);
        }
    }
    pump_messages();
    if (open_encoders(c) < 0)
        return -1;
    pump_messages();
    if (open_decoders(c) < 0)
        return -1;
    pump_messages();
    init_input_times(c);
    if (copy_meta_data() < 0)
        return -1;
    // Headers come last: they need the opened encoders' parameters and the copied metadata.
    return write_headers();
}

} // namespace engine
