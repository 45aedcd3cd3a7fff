/*
 * Expands a target name such as pal-dvd into the settings it stands for. The norm comes from a
 * pal-, ntsc- or film- prefix; without one it is guessed from the frame rate set so far and then
 * from the inputs' video streams. The norm picks the frame rate, the frame size and the GOP
 * length. The named preset then sets codecs, format, size, rates and muxer values, partly through
 * the option handlers that options also use.
 */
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
    // Rates are compared in thousandths with integer division: 30000/1001 gives 29970, 24000/1001
    // gives 23976 and 25/1 gives 25000. Any other rate is unknown.
    int64_t value = static_cast<int64_t>(rate.num) * 1000 / rate.den;
    if (value == 25000)
        return Norm::Pal;
    // Film-rate video counts as NTSC here; only the film- prefix selects the film norm.
    if (value == 29970 || value == 23976)
        return Norm::Ntsc;
    return Norm::Unknown;
}

Norm guess_norm() {
    // The set rate is tried first, so with the default 25/1 the guess is PAL without looking at
    // any input.
    Norm norm = norm_of_rate(settings().frame_rate);
    for (const auto& input : call_state().inputs) {
        if (norm != Norm::Unknown)
            break;
        // Inputs are scanned in order, and the first video stream whose rate gives a known norm
        // decides.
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

struct Preset {
    std::string_view name;
    const char* video_codec; // null: the format's own
    const char* audio_codec;
    const char* format;
    const char* size_pal;
    const char* size_ntsc;
    bool sets_rates;
    // These rates are used only when sets_rates is true; otherwise only sample_rate is applied.
    int video, max, min, buffer, audio, sample_rate;
    // Zero leaves the muxer value unchanged. The vcd mux rate 2352·75·8 is 1411200.
    int packet_size, mux_rate;
    float preload; // 0: unchanged
    bool scan_offset;
    bool parse_rate_directly; // "vcd" reads its rate with the parser instead of -r
};

// The dv preset keeps the format's own codecs and sets only its sizes and a 48000 Hz sample rate;
// apply adds two channels.
constexpr Preset kPresets[] = {
    {"vcd", "mpeg1video", "mp2", "vcd", "352x288", "352x240", true, 1150000, 1150000, 1150000,
     40 * 8192, 224000, 44100, 2324, 2352 * 75 * 8, 0.44f, false, true},
    {"svcd", "mpeg2video", "mp2", "svcd", "480x576", "480x480", true, 2040000, 2516000, 0,
     224 * 8192, 224000, 44100, 2324, 0, 0, true, false},
    {"dvd", "mpeg2video", "ac3", "dvd", "720x576", "720x480", true, 6000000, 9000000, 0, 224 * 8192,
     448000, 48000, 2048, 10080000, 0, false, false},
    {"dv", nullptr, nullptr, "dv", "720x576", "720x480", false, 0, 0, 0, 0, 0, 48000, 0, 0, 0,
     false, false},
};

const Preset* find_preset(std::string_view name) {
    for (const Preset& preset : kPresets) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

void apply_rate(const Preset& preset, const char* rate) {
    // Other presets go through opt_frame_rate as a -r option would. vcd parses the rate itself,
    // and when parsing fails the rate stays unchanged after the message.
    if (!preset.parse_rate_directly) {
        opt_frame_rate(rate);
        return;
    }
    AVRational parsed;
    if (av_parse_video_rate(&parsed, rate) < 0)
        message("A>Incorrect frame rate\n");
    else
        settings().frame_rate = parsed;
}

void apply(const Preset& preset, bool pal, const char* rate) {
    Settings& s = settings();
    // PAL gets a 15-frame GOP, while NTSC and film both get 18.
    s.gop_size = pal ? 15 : 18;
    if (preset.video_codec)
        opt_video_codec(preset.video_codec);
    if (preset.audio_codec)
        opt_audio_codec(preset.audio_codec);
    opt_format(preset.format);
    // Film takes the NTSC sizes, since only PAL selects the PAL ones.
    opt_frame_size(pal ? preset.size_pal : preset.size_ntsc);
    apply_rate(preset, rate);
    if (preset.sets_rates)
        set_rates(preset.video, preset.max, preset.min, preset.buffer, preset.audio,
                  preset.sample_rate);
    else
        s.audio_sample_rate = preset.sample_rate;
    if (preset.name == "dv")
        s.audio_channels = 2;
    if (preset.packet_size)
        s.mux_packet_size = preset.packet_size;
    if (preset.mux_rate)
        s.mux_rate = preset.mux_rate;
    if (preset.preload > 0)
        s.mux_preload = preset.preload;
    if (preset.scan_offset)
        s.use_scan_offset = 1;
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

    // Film gets 24000/1001 and NTSC gets 30000/1001.
    const char* rate = norm == Norm::Pal ? "25" : norm == Norm::Ntsc ? "30000/1001" : "24000/1001";
    bool pal = norm == Norm::Pal;
    const Preset* preset = find_preset(name);
    if (!preset)
        fatal("A>Unknown target: %s\n", arg);
    apply(*preset, pal, rate);
}

} // namespace engine
