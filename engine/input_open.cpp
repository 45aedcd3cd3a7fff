/*
 * Opens one "-i" input while options are parsed. open_input_file checks the file limit, maps "-"
 * to "pipe:", and opens either a registered source or the library's demuxer, with opening
 * parameters drawn from the current settings. It then probes stream info, seeks to the -ss
 * position and builds one decoder per stream, copying each stream's rate, size and format back
 * into the settings. The finished input is appended to the call state, and the per-input choices
 * are cleared so they apply only to the -i they preceded.
 */
#include "engine/input_open.h"

#include "engine/call_state.h"
#include "engine/engine_failure.h"
#include "engine/engine_source.h"
#include "engine/messages.h"
#include "engine/progress_state.h"
#include "engine/settings.h"

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace engine {

namespace {

struct DictionaryDeleter {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

// The opening parameters that formats without a header of their own read.
AVDictionary* opening_parameters(const Settings& s) {
    // Values that are zero or unset are left out of the dictionary.
    AVDictionary* parameters = nullptr;
    if (s.audio_sample_rate > 0)
        av_dict_set_int(&parameters, "sample_rate", s.audio_sample_rate, 0);
    if (s.audio_channels > 0)
        av_dict_set_int(&parameters, "channels", s.audio_channels, 0);
    if (s.frame_rate.num > 0 && s.frame_rate.den > 0) {
        std::string rate =
            std::to_string(s.frame_rate.num) + "/" + std::to_string(s.frame_rate.den);
        av_dict_set(&parameters, "framerate", rate.c_str(), 0);
    }
    // Padding is part of the opened size: 640x480 with a pad_top and pad_bottom of 8 each gives
    // "640x496".
    int width = s.frame_width + s.pad_left + s.pad_right;
    int height = s.frame_height + s.pad_top + s.pad_bottom;
    if (width > 0 && height > 0) {
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        av_dict_set(&parameters, "video_size", size.c_str(), 0);
    }
    // The library gives no name for AV_PIX_FMT_NONE, so an unset format adds nothing.
    if (const char* name = av_get_pix_fmt_name(s.frame_pix_fmt))
        av_dict_set(&parameters, "pixel_format", name, 0);
    if (s.video_channel)
        av_dict_set_int(&parameters, "channel", s.video_channel, 0);
    if (!s.video_standard.empty())
        av_dict_set(&parameters, "standard", s.video_standard.c_str(), 0);
    return parameters;
}

// Opens the container; returns 0 or the library's error code.
int open_container(OpenedInput& input, const Settings& s) {
    // A registered source gets an empty allocated context that it fills itself; nothing is probed.
    if (EngineSource* source = find_source(input.filename)) {
        input.context = avformat_alloc_context();
        if (!input.context)
            return AVERROR(ENOMEM);
        input.source = source;
        source->use_threads(s.threads);
        int result = source->open(input.context);
        // On failure both fields are cleared, so the OpenedInput destructor neither closes the
        // source nor frees the context a second time.
        if (result < 0) {
            source->close();
            avformat_free_context(input.context);
            input.context = nullptr;
            input.source = nullptr;
        }
        return result;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return AVERROR(ENOMEM);
    // Set by "-f pgmyuv" through pgmyuv_compat.
    if (s.pgmyuv_compat)
        context->video_codec_id = AV_CODEC_ID_PGMYUV;
    std::unique_ptr<AVDictionary, DictionaryDeleter> parameters(opening_parameters(s));
    AVDictionary* raw = parameters.release();
    // avformat_open_input removes the options it used from raw and frees the context itself on
    // failure. So input.context is set only on success, and the leftover options are freed here.
    int result = avformat_open_input(&context, input.filename.c_str(), s.forced_input_format, &raw);
    av_dict_free(&raw);
    if (result >= 0)
        input.context = context;
    return result;
}

// Seeks to -ss from the file's own start; returns that position (microseconds).
int64_t seek_to_start_offset(OpenedInput& input, Settings& s) {
    // For a file starting at 1.4 s (1400000) with -ss 10 s, the target is 11400000. With no -ss,
    // the file's start is still returned, without seeking.
    int64_t target = s.start_time;
    if (input.context->start_time != AV_NOPTS_VALUE)
        target += input.context->start_time;
    if (s.start_time == 0)
        return target;
    // Stream index -1 takes the target in AV_TIME_BASE units, and the backward flag lands at or
    // before it. A failed seek is only reported; the target is still returned.
    int result = input.source ? input.source->seek(target)
                              : av_seek_frame(input.context, -1, target, AVSEEK_FLAG_BACKWARD);
    if (result < 0)
        message("A>%s: could not seek to position %0.3f\n", input.filename.c_str(),
                static_cast<double>(target) / AV_TIME_BASE);
    return target;
}

void print_film_notice(int index, AVRational decoder_rate, AVRational real_rate) {
    message("\nSeems that stream %d comes from film source: %2.2f (%d/%d) -> %2.2f (%d/%d)\n",
            index, av_q2d(decoder_rate), decoder_rate.num, decoder_rate.den, av_q2d(real_rate),
            real_rate.num, real_rate.den);
}

void take_video_stream(AVStream* stream, AVCodecContext* decoder, Settings& s) {
    // The decoder's size, format and aspect overwrite the settings, and any aspect or fit chosen
    // before this -i is reset.
    s.frame_width = decoder->width;
    s.frame_height = decoder->height;
    if (decoder->pix_fmt != AV_PIX_FMT_NONE)
        s.frame_pix_fmt = decoder->pix_fmt;
    AVRational sar = stream->sample_aspect_ratio.num ? stream->sample_aspect_ratio
                                                     : decoder->sample_aspect_ratio;
    // The display aspect is the sample aspect times width over height: 720x576 with 16:15 gives
    // 1.333, and a zero height gives 0.
    s.frame_aspect_ratio =
        decoder->height ? static_cast<float>(av_q2d(sar) * decoder->width / decoder->height) : 0;
    s.picture_sample_aspect = sar;
    s.aspect_given = 0;
    s.fit.width = 0;
    // Decoder tuning options given before this -i are applied to its video decoders.
    decoder->workaround_bugs = s.workaround_bugs;
    decoder->error_concealment = s.error_concealment;
    decoder->idct_algo = s.idct_algo;
    decoder->debug = s.debug;
    decoder->lowres = s.lowres;
    if (s.bitexact)
        decoder->flags |= AV_CODEC_FLAG_BITEXACT;
    // With avg_frame_rate 25 and r_frame_rate 100, 100 exceeds twice 25, so 25 is used. With 30
    // and 25, the 30 stays and the film notice is printed.
    AVRational real_rate = stream->r_frame_rate;
    AVRational decoder_rate = stream->avg_frame_rate;
    // A base rate guessed from time stamps that jump can be many times the stream's own
    // rate; converting at it would repeat every picture. The stream's rate holds then.
    if (decoder_rate.num > 0 && decoder_rate.den > 0 &&
        av_cmp_q(real_rate, av_mul_q(decoder_rate, AVRational{2, 1})) > 0)
        real_rate = decoder_rate;
    // The settings' frame rate changes only when a valid rate is found.
    if (real_rate.num > 0 && real_rate.den > 0) {
        if (decoder_rate.num > 0 && av_cmp_q(decoder_rate, real_rate) != 0 && s.verbose >= 0)
            print_film_notice(stream->index, decoder_rate, real_rate);
        s.frame_rate = real_rate;
    }
    if (s.video_disable)
        stream->discard = AVDISCARD_ALL;
}

// Sound that declares no rate or no channels cannot be timed, resampled or encoded; such a
// file is refused before any output is made.
void refuse_silent_rate(const OpenedInput& input, const AVStream* stream,
                        const AVCodecContext* decoder) {
    // Only a stream whose discard is already ALL when its turn comes is exempt.
    if (stream->discard == AVDISCARD_ALL)
        return;
    if (decoder->sample_rate <= 0)
        fatal("A>%s: audio stream #%d declares a sample rate of %d Hz; it cannot be converted\n",
              input.filename.c_str(), stream->index, decoder->sample_rate);
    if (decoder->ch_layout.nb_channels <= 0)
        fatal("A>%s: audio stream #%d declares no channels; it cannot be converted\n",
              input.filename.c_str(), stream->index);
}

// Sets up one decoder per stream from the settings, and takes the streams' own values
// into the settings.
void take_streams(OpenedInput& input, Settings& s) {
    for (unsigned i = 0; i < input.context->nb_streams; i++) {
        AVStream* stream = input.context->streams[i];
        // An unknown codec id finds no decoder; the context is still allocated, with defaults.
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        if (!decoder)
            fatal("A>%s: memory allocation error occured\n", input.filename.c_str());
        // The decoder is stored right away, so the OpenedInput destructor frees it even if a later
        // fatal throws during this loop.
        input.decoders.push_back(decoder);
        avcodec_parameters_to_context(decoder, stream->codecpar);
        decoder->pkt_timebase = stream->time_base;
        decoder->thread_count = s.threads;
        switch (stream->codecpar->codec_type) {
        case AVMEDIA_TYPE_AUDIO:
            refuse_silent_rate(input, stream, decoder);
            // Each stream overwrites these settings, so with several audio streams the last one's
            // rate and channels remain.
            if (decoder->sample_rate > 0)
                s.audio_sample_rate = decoder->sample_rate;
            if (decoder->ch_layout.nb_channels > 0)
                s.audio_channels = decoder->ch_layout.nb_channels;
            if (s.audio_disable)
                stream->discard = AVDISCARD_ALL;
            break;
        case AVMEDIA_TYPE_VIDEO:
            take_video_stream(stream, decoder, s);
            break;
        default:
            // Subtitles, attachments and data are not converted; they are left unread.
            stream->discard = AVDISCARD_ALL;
            break;
        }
    }
}

void describe_input(const OpenedInput& input, int index) {
    // A registered source has no library description to dump, so only its index and name are
    // printed.
    if (input.source) {
        message("Input #%d, registered source, from '%s':\n", index, input.filename.c_str());
        return;
    }
    av_dump_format(input.context, index, input.filename.c_str(), 0);
}

void clear_input_choices(Settings& s) {
    // The output format is cleared too, so a -f given before an -i does not also force the next
    // output.
    s.forced_input_format = nullptr;
    s.forced_output_format = nullptr;
    s.forced_format_name.clear();
    s.image_format.clear();
    s.grab_device.clear();
    s.video_channel = 0;
    s.rate_emulate = 0;
}

} // namespace

void print_open_error(const char* filename, int error, bool forced_format) {
    // For AVERROR_INVALIDDATA without -f, the format was not recognised; with a forced format, its
    // header failed to parse.
    if (error == AVERROR_INVALIDDATA && !forced_format)
        message("A>%s: Unknown format\n", filename);
    else if (error == AVERROR_INVALIDDATA)
        message("A>%s: Error while parsing header\n", filename);
    else if (error == AVERROR(ENOMEM))
        message("A>%s: memory allocation error occured\n", filename);
    else if (error == AVERROR(EIO) || error == AVERROR_EOF)
        message("A>%s: I/O error occured\nUsually that means that input file is truncated "
                "and/or corrupted.\n",
                filename);
    else
        message("A>%s: Error while opening file\n", filename);
}

void open_input_file(const char* name) {
    CallState& state = call_state();
    Settings& s = settings();
    // The limit is checked before anything is opened; fatal ends the whole call.
    if (static_cast<int>(state.inputs.size()) >= kMaxFiles)
        fatal("A>Too many input files (at most %d)\n", kMaxFiles);

    auto input = std::make_unique<OpenedInput>();
    // "-" becomes "pipe:", and any pipe: name or /dev/stdin marks standard input as used.
    input->filename = std::string(name) == "-" ? "pipe:" : name;
    if (input->filename.starts_with("pipe:") || input->filename == "/dev/stdin")
        state.using_stdin = true;

    int result = open_container(*input, s);
    // A file that cannot be opened is reported and skipped. Parsing goes on, and parse_and_check
    // later ends the call if no input was added.
    if (result < 0) {
        print_open_error(input->filename.c_str(), result, s.forced_input_format != nullptr);
        return;
    }
    // Registered sources are never probed for stream info.
    if (!input->source && avformat_find_stream_info(input->context, nullptr) < 0 &&
        s.verbose >= 0) {
        message("A>%s: could not find codec parameters\n", input->filename.c_str());
        return;
    }
    // -ss is consumed here, so it applies to this input alone.
    int64_t start = seek_to_start_offset(*input, s);
    s.start_time = 0;
    take_streams(*input, s);

    // Time 0 of the output is the file's own start (plus -ss), so a file whose time stamps
    // begin late or that was seek into does not start with a frozen picture and silence.
    input->ts_offset = s.input_ts_offset - (s.copy_ts ? 0 : start);
    input->rate_emulate = s.rate_emulate != 0;
    // The index is taken before the push, so the first input is #0.
    int index = static_cast<int>(state.inputs.size());
    state.inputs.push_back(std::move(input));
    if (s.verbose >= 0)
        describe_input(*state.inputs.back(), index);
    clear_input_choices(s);
    pump_messages();
}

} // namespace engine
