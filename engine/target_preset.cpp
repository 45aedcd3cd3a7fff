#include "engine/target_preset.h"

#include "engine/call_state.h"
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/option_handlers.h"
#include "engine/settings.h"

#include <cstring>
#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/parseutils.h>
}

namespace engine {

namespace {

enum class Norm { Unknown, Pal, Ntsc, Film };

Norm norm_of_rate(AVRational rate) {
    if (rate.den == 0)
        return Norm::Unknown;
    int64_t value = static_cast<int64_t>(rate.num) * 1000 / rate.den;
    if (value == 25000)
        return Norm::Pal;
    if (value == 29970 || value == 23976)
        return Norm::Ntsc;
    return Norm::Unknown;
}

Norm guess_norm() {
    Norm norm = norm_of_rate(settings().frame_rate);
    for (const auto& input : call_state().inputs) {
        if (norm != Norm::Unknown)
            break;
        for (unsigned i = 0; i < input->context->nb_streams && norm == Norm::Unknown; i++) {
            AVStream* stream = input->context->streams[i];
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                norm = norm_of_rate(stream->r_frame_rate);
        }
    }
    if (norm != Norm::Unknown && settings().verbose)
        message("Assuming %s for target.\n", norm == Norm::Pal ? "PAL" : "NTSC");
    return norm;
}

void set_rates(int video, int max, int min, int buffer, int audio, int sample_rate) {
    Settings& s = settings();
    s.video_bit_rate = video;
    s.video_rc_max_rate = max;
    s.video_rc_min_rate = min;
    s.video_rc_buffer_size = buffer;
    s.audio_bit_rate = audio;
    s.audio_sample_rate = sample_rate;
}

} // namespace

void apply_target_preset(const char* arg) {
    std::string_view name = arg;
    Norm norm = Norm::Unknown;
    if (name.starts_with("pal-")) {
        norm = Norm::Pal;
        name.remove_prefix(4);
    } else if (name.starts_with("ntsc-")) {
        norm = Norm::Ntsc;
        name.remove_prefix(5);
    } else if (name.starts_with("film-")) {
        norm = Norm::Film;
        name.remove_prefix(5);
    } else {
        norm = guess_norm();
    }
    if (norm == Norm::Unknown)
        fatal("A>Could not determine norm (PAL/NTSC/NTSC-Film) for target.\n"
              "A>Please prefix target with \"pal-\", \"ntsc-\" or \"film-\",\n"
              "A>or set a framerate with \"-r xxx\".\n");

    Settings& s = settings();
    const char* rate = norm == Norm::Pal ? "25" : norm == Norm::Ntsc ? "30000/1001" : "24000/1001";
    bool pal = norm == Norm::Pal;
    s.gop_size = pal ? 15 : 18;
    if (name == "vcd") {
        opt_video_codec("mpeg1video");
        opt_audio_codec("mp2");
        opt_format("vcd");
        opt_frame_size(pal ? "352x288" : "352x240");
        AVRational parsed;
        if (av_parse_video_rate(&parsed, rate) < 0)
            message("A>Incorrect frame rate\n");
        else
            s.frame_rate = parsed;
        set_rates(1150000, 1150000, 1150000, 40 * 8192, 224000, 44100);
        s.mux_packet_size = 2324;
        s.mux_rate = 2352 * 75 * 8;
        s.mux_preload = 0.44f;
    } else if (name == "svcd") {
        opt_video_codec("mpeg2video");
        opt_audio_codec("mp2");
        opt_format("svcd");
        opt_frame_size(pal ? "480x576" : "480x480");
        opt_frame_rate(rate);
        set_rates(2040000, 2516000, 0, 224 * 8192, 224000, 44100);
        s.use_scan_offset = 1;
        s.mux_packet_size = 2324;
    } else if (name == "dvd") {
        opt_video_codec("mpeg2video");
        opt_audio_codec("ac3");
        opt_format("dvd");
        opt_frame_size(pal ? "720x576" : "720x480");
        opt_frame_rate(rate);
        set_rates(6000000, 9000000, 0, 224 * 8192, 448000, 48000);
        s.mux_packet_size = 2048;
        s.mux_rate = 10080000;
    } else if (name == "dv") {
        opt_format("dv");
        opt_frame_size(pal ? "720x576" : "720x480");
        opt_frame_rate(rate);
        s.audio_sample_rate = 48000;
        s.audio_channels = 2;
    } else {
        fatal("A>Unknown target: %s\n", arg);
    }
}

} // namespace engine
