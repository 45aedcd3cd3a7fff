/*
 * Builds one output file when the parser meets its name. It picks the container, forced or guessed
 * from the name, and adds a video and an audio stream as the settings, the format and the open
 * inputs allow. It also sets metadata and opens the file. Then it clears the per-output choices so
 * the next name starts without them. The CreatedOutput is handed to the call state before the
 * checks that may call fatal, so cleanup finds it. Each stream's setup is owned by the output
 * before its encoder is configured.
 */
#include "engine/output_create.h"

#include "engine/call_state.h"
#include "engine/encoder_setup.h"
#include "engine/engine_failure.h"
#include "engine/library_names.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/settings.h"
#include "engine/silent_source.h"

#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace engine {

namespace {

constexpr size_t kMaxTextLength = 511;

// For these containers the encoder is told to put its codec headers in extradata, where the
// container stores them, instead of in the stream.
bool needs_global_header(const AVOutputFormat* format) {
    static constexpr std::array<const char*, 8> names = {"mp4", "mov",  "3gp",    "asf",
                                                         "psp", "kddi", "docomo", "3g2"};
    for (const char* name : names) {
        if (strcmp(format->name, name) == 0)
            return true;
    }
    return false;
}

// Which kinds the open inputs offer.
void input_kinds(bool& has_video, bool& has_audio) {
    has_video = has_audio = false;
    // Looks at every stream of every input opened so far, so only inputs named before this output
    // count.
    for (const auto& input : call_state().inputs) {
        for (unsigned i = 0; i < input->context->nb_streams; i++) {
            AVMediaType type = input->context->streams[i]->codecpar->codec_type;
            has_video |= type == AVMEDIA_TYPE_VIDEO;
            has_audio |= type == AVMEDIA_TYPE_AUDIO;
        }
    }
}

// An output that must carry sound gets silence when the inputs hold pictures but no sound.
bool wants_silence(bool input_video) {
    const Settings& s = settings();
    // Silence is not added when audio is off or copied, or when explicit stream maps choose the
    // streams.
    return s.silent_audio && input_video && !s.audio_disable && !s.audio_stream_copy &&
           call_state().stream_maps.empty();
}

// The output file owns the new stream's setup from the start, so that a fatal option error
// while the encoder is configured leaves nothing behind.
OutputStreamSetup& new_stream(CreatedOutput& output, const AVCodec* codec, AVMediaType type,
                              AVCodecID id) {
    AVStream* stream = avformat_new_stream(output.context, nullptr);
    OutputStreamSetup& setup = output.streams.emplace_back();
    setup.codec = avcodec_alloc_context3(codec);
    if (!stream || !setup.codec)
        fatal("A>Could not alloc stream\n");
    // The id is the stream's index in this output, 0 for the first one added.
    stream->id = static_cast<int>(output.streams.size() - 1);
    setup.stream = stream;
    setup.codec->codec_type = type;
    setup.codec->codec_id = id;
    setup.codec->thread_count = settings().threads;
    if (needs_global_header(output.context->oformat))
        setup.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return setup;
}

void add_video_stream(CreatedOutput& output, const char* filename) {
    const Settings& s = settings();
    const AVOutputFormat* format = output.context->oformat;
    // An explicit codec wins; otherwise the container's guess for this file name goes through
    // default_video_codec, so "out.mp4" whose guess is H.264 gets MPEG-4 Part 2.
    AVCodecID id =
        s.video_codec_id
            ? static_cast<AVCodecID>(s.video_codec_id)
            : default_video_codec(format->name, av_guess_codec(format, nullptr, filename, nullptr,
                                                               AVMEDIA_TYPE_VIDEO));
    // In copy mode no encoder is looked up, so the context is allocated without a codec and its id
    // set to none below.
    const AVCodec* codec = s.video_stream_copy ? nullptr : avcodec_find_encoder(id);
    OutputStreamSetup& setup = new_stream(output, codec, AVMEDIA_TYPE_VIDEO, id);
    setup.codec->codec_tag = s.video_codec_tag;
    // The order is top, bottom, left, right for crop, then for pad, then the pad colour's Y, U and
    // V.
    setup.geometry = {s.crop_top,    s.crop_bottom, s.crop_left,  s.crop_right,
                      s.pad_top,     s.pad_bottom,  s.pad_left,   s.pad_right,
                      s.pad_color_y, s.pad_color_u, s.pad_color_v};
    if (s.video_stream_copy) {
        setup.copy = true;
        setup.codec->codec_id = AV_CODEC_ID_NONE;
    } else {
        configure_video_encoder(setup.codec, s);
    }
}

void add_audio_stream(CreatedOutput& output, const char* filename) {
    const Settings& s = settings();
    AVCodecID id = s.audio_codec_id ? static_cast<AVCodecID>(s.audio_codec_id)
                                    : av_guess_codec(output.context->oformat, nullptr, filename,
                                                     nullptr, AVMEDIA_TYPE_AUDIO);
    const AVCodec* codec = s.audio_stream_copy ? nullptr : avcodec_find_encoder(id);
    OutputStreamSetup& setup = new_stream(output, codec, AVMEDIA_TYPE_AUDIO, id);
    setup.codec->codec_tag = s.audio_codec_tag;
    if (s.audio_stream_copy) {
        setup.copy = true;
        setup.codec->codec_id = AV_CODEC_ID_NONE;
        // A copied stream still gets a channel layout and sample rate from the settings; zero or
        // negative channels become mono.
        av_channel_layout_default(&setup.codec->ch_layout,
                                  s.audio_channels > 0 ? s.audio_channels : 1);
        setup.codec->sample_rate = s.audio_sample_rate;
    } else {
        configure_audio_encoder(setup.codec, s);
    }
}

void add_streams(CreatedOutput& output, const char* filename) {
    const Settings& s = settings();
    const AVOutputFormat* format = output.context->oformat;
    // A container with no default codec for a kind carries that kind only when stream copy asks
    // for it.
    bool use_video = format->video_codec != AV_CODEC_ID_NONE || s.video_stream_copy;
    bool use_audio = format->audio_codec != AV_CODEC_ID_NONE || s.audio_stream_copy;
    // With no input open yet, the choice rests on the container and the copy flags alone.
    if (!call_state().inputs.empty()) {
        bool input_video = false, input_audio = false;
        input_kinds(input_video, input_audio);
        use_video &= input_video;
        if (use_audio && !input_audio && wants_silence(input_video))
            input_audio =
                open_silent_input(s.audio_sample_rate, s.audio_channels,
                                  s.recording_time ? s.recording_time : inputs_duration());
        use_audio &= input_audio;
    }
    // The disable flags are applied last, so they override everything above, including an opened
    // silent input.
    if (s.audio_disable)
        use_audio = false;
    if (s.video_disable)
        use_video = false;
    if (use_video)
        add_video_stream(output, filename);
    if (use_audio)
        add_audio_stream(output, filename);
    if (output.streams.empty())
        fatal("A>No audio or video streams available\n");
}

void set_text(AVFormatContext* context, const char* key, const std::string& text) {
    // Empty text adds no entry; longer text is cut to 511 characters.
    if (!text.empty())
        av_dict_set(&context->metadata, key, text.substr(0, kMaxTextLength).c_str(), 0);
}

void set_metadata(AVFormatContext* context) {
    const Settings& s = settings();
    if (s.timestamp) {
        // The writers read the creation time as an ISO 8601 date.
        time_t seconds = static_cast<time_t>(s.timestamp);
        struct tm utc;
        char text[32];
        // Conversion or formatting failure just leaves creation_time unset.
        if (gmtime_r(&seconds, &utc) && strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc))
            av_dict_set(&context->metadata, "creation_time", text, 0);
    }
    set_text(context, "title", s.title);
    set_text(context, "author", s.author);
    set_text(context, "copyright", s.copyright);
    set_text(context, "comment", s.comment);
}

bool file_exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

void open_output_file(CreatedOutput& output) {
    const Settings& s = settings();
    const std::string& name = output.filename;
    if (!s.overwrite && (name.find(':') == std::string::npos || name.starts_with("file:")) &&
        file_exists(name.starts_with("file:") ? name.substr(5) : name)) {
        // Reading commands from standard input leaves no way to ask, so an existing file ends the
        // call.
        if (call_state().using_stdin)
            fatal("A>File '%s' already exists. Exiting.\n", name.c_str());
        message("File '%s' already exists. Overwrite ? [y/N] ", name.c_str());
    }
    if (avio_open(&output.context->pb, name.c_str(), AVIO_FLAG_WRITE) < 0)
        fatal("A>Could not open '%s'\n", name.c_str());
}

void set_mux_settings(CreatedOutput& output) {
    const Settings& s = settings();
    AVFormatContext* context = output.context;
    context->packet_size = static_cast<unsigned>(s.mux_packet_size);
    // Settings hold seconds and the context wants microseconds: 0.7 becomes 700000, clamped to the
    // int range.
    context->max_delay = clamped_int(static_cast<double>(s.mux_max_delay) * 1000000);
    if (s.mux_rate)
        av_opt_set_int(context, "muxrate", s.mux_rate, AV_OPT_SEARCH_CHILDREN);
    av_opt_set_int(context, "preload", clamped_int(static_cast<double>(s.mux_preload) * 1000000),
                   AV_OPT_SEARCH_CHILDREN);
    // A zero mux bit rate falls back to the stream's own bit rate setting.
    output.mux_audio_bit_rate = s.mux_audio_bit_rate ? s.mux_audio_bit_rate : s.audio_bit_rate;
    output.mux_video_bit_rate = s.mux_video_bit_rate ? s.mux_video_bit_rate : s.video_bit_rate;
}

// Resets only the choices tied to one output file; every other setting carries over to files named
// later.
void clear_output_choices(Settings& s) {
    s.forced_input_format = nullptr;
    s.forced_output_format = nullptr;
    s.forced_format_name.clear();
    s.image_format.clear();
    s.audio_disable = s.video_disable = 0;
    s.silent_audio = 0;
    s.audio_codec_id = s.video_codec_id = 0;
    s.audio_stream_copy = s.video_stream_copy = 0;
}

} // namespace

void create_output_file(const char* name) {
    CallState& state = call_state();
    Settings& s = settings();
    // The limit is checked before anything is allocated, so exceeding it leaves no partial output.
    if (static_cast<int>(state.outputs.size()) >= kMaxFiles)
        fatal("A>Too many output files (at most %d)\n", kMaxFiles);

    auto output = std::make_unique<CreatedOutput>();
    output->filename = strcmp(name, "-") == 0 ? "pipe:" : name;
    const char* filename = output->filename.c_str();
    const AVOutputFormat* format = s.forced_output_format;
    if (!format)
        format = av_guess_format(nullptr, filename, nullptr);
    if (!format)
        fatal("A>Unable for find a suitable output format for '%s'\n", filename);
    if (avformat_alloc_output_context2(&output->context, format, nullptr, filename) < 0)
        fatal("A>Could not alloc output context\n");

    // An ffm output named by an http: URL is refused at once.
    if (strcmp(format->name, "ffm") == 0 && output->filename.starts_with("http:"))
        fatal("A>Could not read stream parameters from '%s'\n", filename);
    add_streams(*output, filename);
    set_metadata(output->context);

    // The reference stays valid after the move, because the unique_ptr in outputs owns the same
    // object.
    CreatedOutput& created = *output;
    state.outputs.push_back(std::move(output));

    // Image-sequence formats need a number pattern in the name; without one
    // av_filename_number_test returns 0 and the call ends, explaining the %d syntax.
    if ((format->flags & AVFMT_NEEDNUMBER) && av_filename_number_test(filename) == 0)
        fatal("A>%s: Incorrect image filename syntax.\nUse '%%d' to specify the image number:\n"
              "  for img1.jpg, img2.jpg, ..., use 'img%%d.jpg';\n"
              "  for img001.jpg, img002.jpg, ..., use 'img%%03d.jpg'.\n",
              filename);
    // Formats with AVFMT_NOFILE do their own I/O, so no file is opened for them.
    if (!(format->flags & AVFMT_NOFILE))
        open_output_file(created);
    set_mux_settings(created);
    clear_output_choices(s);
}

} // namespace engine
