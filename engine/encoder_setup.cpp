/*
 * Fills a new output stream's encoder context from the command-line Settings.
 * configure_video_encoder sets size, frame rate, aspect, pixel format, GOP and fixed quality, then
 * calls set_coding_flags, set_rate_control and set_analysis, in that order.
 * configure_audio_encoder sets bitrate, channels, rate and sample format. Settings are compared
 * against kDefaults, so encoder-specific options are written only when they differ from the
 * default, and encoders whose names begin with "lib" keep their own values for unchanged tuning.
 * Options are set by name with AV_OPT_SEARCH_CHILDREN and their results are not checked, so an
 * encoder without an option is left as it was.
 */
#include "engine/encoder_setup.h"

#include "engine/engine_failure.h"
#include "engine/library_names.h"
#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace engine {

namespace {

// A default-constructed Settings; every "changed" test compares against it, so a setting given
// explicitly but equal to its default counts as not given.
const Settings kDefaults{};

// Sets an encoder option that the library now keeps among the encoder's own options; an
// encoder without that option ignores it.
void set_private(AVCodecContext* encoder, const char* name, int64_t value) {
    // AV_OPT_SEARCH_CHILDREN extends the name lookup to the codec's private options as well as the
    // context's generic ones.
    av_opt_set_int(encoder, name, value, AV_OPT_SEARCH_CHILDREN);
}

// Writes only when the value differs from `def`, so the encoder's own default stays in effect; for
// example, use_umv 0 leaves "umv" untouched.
void set_private_if_changed(AVCodecContext* encoder, const char* name, int value, int def) {
    if (value != def)
        set_private(encoder, name, value);
}

// Float counterpart for settings such as qsquish, set through av_opt_set_double; the comparison
// with the default is exact.
void set_private_if_changed(AVCodecContext* encoder, const char* name, float value, float def) {
    if (value != def)
        av_opt_set_double(encoder, name, value, AV_OPT_SEARCH_CHILDREN);
}

// Picks the codec's listed rate nearest to `wanted` by absolute difference in frames per second;
// codecs without a list get `wanted` unchanged. The list ends at an entry with num 0. Example:
// wanted 24/1 against 24000/1001, 24/1, 25/1 gives errors of about 0.024, 0 and 1, so 24/1 wins.
AVRational closest_supported_rate(const AVCodec* codec, AVRational wanted) {
    if (!codec || !codec->supported_framerates)
        return wanted;
    AVRational best = codec->supported_framerates[0];
    double best_error = std::fabs(av_q2d(best) - av_q2d(wanted));
    for (const AVRational* rate = codec->supported_framerates; rate->num; rate++) {
        double error = std::fabs(av_q2d(*rate) - av_q2d(wanted));
        // The strict < keeps the earlier entry on a tie, and the first entry is compared with
        // itself without changing anything.
        if (error < best_error) {
            best = *rate;
            best_error = error;
        }
    }
    return best;
}

// First maps the wanted format through encoder_pixel_format for the codec id. The mapped format is
// then returned if the codec lists it, and otherwise the codec's first listed format is returned;
// codecs with no list get the mapped format.
AVPixelFormat chosen_pixel_format(const AVCodec* codec, AVPixelFormat wanted) {
    wanted = encoder_pixel_format(codec ? codec->id : AV_CODEC_ID_NONE, wanted);
    if (!codec || !codec->pix_fmts)
        return wanted;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; format++) {
        if (*format == wanted)
            return wanted;
    }
    return codec->pix_fmts[0];
}

// The copy lives in av_malloc memory because the codec context owns intra_matrix and inter_matrix
// and frees them with av_free. On allocation failure it returns null, which leaves the context
// without a custom matrix.
uint16_t* copy_matrix(const uint16_t (&matrix)[64]) {
    auto* copy = static_cast<uint16_t*>(av_malloc(sizeof(matrix)));
    if (copy)
        std::copy(std::begin(matrix), std::end(matrix), copy);
    return copy;
}

// "start,end,q/start,end,q/..."
void set_rate_control_override(AVCodecContext* encoder, const std::string& text) {
    int count = 0;
    for (const char* p = text.c_str(); p; p = strchr(p, '/')) {
        if (*p == '/')
            ++p;
        int start = 0, end = 0, q = 0;
        // Any entry that is not three integers, including an empty entry after a trailing '/', is
        // fatal.
        if (sscanf(p, "%d,%d,%d", &start, &end, &q) != 3)
            fatal("A>error parsing rc_override\n");
        auto* grown = static_cast<RcOverride*>(
            av_realloc(encoder->rc_override, sizeof(RcOverride) * (count + 1)));
        if (!grown)
            fatal("A>error parsing rc_override\n");
        encoder->rc_override = grown;
        RcOverride& entry = grown[count++];
        entry.start_frame = start;
        entry.end_frame = end;
        entry.qscale = q > 0 ? q : 0;
        entry.quality_factor = q > 0 ? 1.0f : -q / 100.0f;
        // The count is stored after each entry, so it always matches the entries the array holds.
        encoder->rc_override_count = count;
    }
}

// Only ever sets bits and never clears them, so flags set earlier, such as AV_CODEC_FLAG_QSCALE,
// survive.
void set_flag(AVCodecContext* encoder, int on, int flag) {
    if (on)
        encoder->flags |= flag;
}

void set_coding_flags(AVCodecContext* encoder, const Settings& s) {
    set_flag(encoder, s.use_4mv, AV_CODEC_FLAG_4MV);
    set_flag(encoder, s.use_qpel, AV_CODEC_FLAG_QPEL);
    set_flag(encoder, s.use_loop, AV_CODEC_FLAG_LOOP_FILTER);
    set_flag(encoder, s.use_aic, AV_CODEC_FLAG_AC_PRED);
    set_flag(encoder, s.do_interlace_dct, AV_CODEC_FLAG_INTERLACED_DCT);
    set_flag(encoder, s.do_interlace_me, AV_CODEC_FLAG_INTERLACED_ME);
    set_flag(encoder, s.do_psnr, AV_CODEC_FLAG_PSNR);
    set_flag(encoder, s.closed_gop, AV_CODEC_FLAG_CLOSED_GOP);
    set_flag(encoder, s.bitexact, AV_CODEC_FLAG_BITEXACT);
    // do_pass 1 or 2 picks the first- or second-pass flag; any other value sets neither.
    set_flag(encoder, s.do_pass == 1, AV_CODEC_FLAG_PASS1);
    set_flag(encoder, s.do_pass == 2, AV_CODEC_FLAG_PASS2);
    if (s.use_trell)
        encoder->trellis = 1;

    // The flags are gathered as "+name" terms, which add to the option's existing bits rather than
    // replacing them; the option is set only when at least one was asked for.
    std::string mpv_flags;
    if (s.use_qprd)
        mpv_flags += "+qp_rd";
    if (s.use_cbprd)
        mpv_flags += "+cbp_rd";
    if (s.use_naq)
        mpv_flags += "+naq";
    if (s.use_mv0)
        mpv_flags += "+mv0";
    if (s.strict_gop)
        mpv_flags += "+strict_gop";
    if (!mpv_flags.empty())
        av_opt_set(encoder, "mpv_flags", mpv_flags.c_str(), AV_OPT_SEARCH_CHILDREN);

    // Coding tools that moved into the encoders' own options.
    set_private_if_changed(encoder, "umv", s.use_umv, 0);
    set_private_if_changed(encoder, "aiv", s.use_aiv, 0);
    set_private_if_changed(encoder, "obmc", s.use_obmc, 0);
    set_private_if_changed(encoder, "structured_slices", s.use_ss, 0);
    set_private_if_changed(encoder, "data_partitioning", s.use_part, 0);
    set_private_if_changed(encoder, "alternate_scan", s.use_alt_scan, 0);
    set_private_if_changed(encoder, "scan_offset", s.use_scan_offset, 0);
}

// Motion estimation: the library kept three of the six methods; the exhaustive and
// diamond-like ones all map to its diamond search.
const char* motion_method_name(int method) {
    // -me 1 maps to "zero", 6 to "xone", and every other number to "epzs". The function is only
    // called when me_method differs from its default.
    switch (method) {
    case 1:
        return "zero";
    case 6:
        return "xone";
    default:
        return "epzs";
    }
}

// Sets an encoder field from a setting. Encoders of outside libraries keep their own tuning
// unless an option asked otherwise.
struct Tuner {
    // When own_tuning is false, every setting is copied, defaults included; when true, only values
    // that differ from the default are copied. Both Value arguments must deduce the same type, and
    // the field converts on assignment.
    bool own_tuning;
    template <typename Field, typename Value>
    void operator()(Field& field, Value value, Value default_value) const {
        if (!own_tuning || value != default_value)
            field = value;
    }
};

void set_rate_control(AVCodecContext* encoder, const Settings& s, bool own_tuning) {
    const Tuner tune{own_tuning};
    const Settings& d = kDefaults;
    tune(encoder->qmin, s.video_qmin, d.video_qmin);
    tune(encoder->qmax, s.video_qmax, d.video_qmax);
    tune(encoder->mb_lmin, s.video_mb_lmin, d.video_mb_lmin);
    tune(encoder->mb_lmax, s.video_mb_lmax, d.video_mb_lmax);
    tune(encoder->max_qdiff, s.video_qdiff, d.video_qdiff);
    tune(encoder->qblur, s.video_qblur, d.video_qblur);
    tune(encoder->qcompress, s.video_qcomp, d.video_qcomp);
    tune(encoder->b_quant_factor, s.video_b_qfactor, d.video_b_qfactor);
    tune(encoder->i_quant_factor, s.video_i_qfactor, d.video_i_qfactor);
    tune(encoder->b_quant_offset, s.video_b_qoffset, d.video_b_qoffset);
    tune(encoder->i_quant_offset, s.video_i_qoffset, d.video_i_qoffset);
    // The buffer size and the maximum and minimum rates are set for every encoder, whatever
    // own_tuning says.
    encoder->rc_buffer_size = s.video_rc_buffer_size;
    encoder->rc_max_rate = s.video_rc_max_rate;
    encoder->rc_min_rate = s.video_rc_min_rate;
    if (s.video_rc_buffer_size)
        encoder->rc_initial_buffer_occupancy = static_cast<int>(s.video_rc_buffer_size * 3LL / 4);
    set_private_if_changed(encoder, "lmin", s.video_lmin, kDefaults.video_lmin);
    set_private_if_changed(encoder, "lmax", s.video_lmax, kDefaults.video_lmax);
    set_private_if_changed(encoder, "qsquish", s.video_qsquish, kDefaults.video_qsquish);
    set_private_if_changed(encoder, "rc_init_cplx", s.video_rc_initial_cplx,
                           kDefaults.video_rc_initial_cplx);
    set_private_if_changed(encoder, "rc_buf_aggressivity", s.video_rc_buffer_aggressivity,
                           kDefaults.video_rc_buffer_aggressivity);
    if (s.video_rc_eq != kDefaults.video_rc_eq)
        av_opt_set(encoder, "rc_eq", s.video_rc_eq.c_str(), AV_OPT_SEARCH_CHILDREN);
    // An empty override string adds no entries.
    if (!s.video_rc_override.empty())
        set_rate_control_override(encoder, s.video_rc_override);
}

void set_analysis(AVCodecContext* encoder, const Settings& s, bool own_tuning) {
    const Tuner tune{own_tuning};
    const Settings& d = kDefaults;
    tune(encoder->mb_decision, s.mb_decision, d.mb_decision);
    tune(encoder->mb_cmp, s.mb_cmp, d.mb_cmp);
    tune(encoder->ildct_cmp, s.ildct_cmp, d.ildct_cmp);
    tune(encoder->me_sub_cmp, s.sub_cmp, d.sub_cmp);
    tune(encoder->me_cmp, s.cmp, d.cmp);
    tune(encoder->me_pre_cmp, s.pre_cmp, d.pre_cmp);
    tune(encoder->lumi_masking, s.lumi_mask, d.lumi_mask);
    tune(encoder->dark_masking, s.dark_mask, d.dark_mask);
    tune(encoder->spatial_cplx_masking, s.scplx_mask, d.scplx_mask);
    tune(encoder->temporal_cplx_masking, s.tcplx_mask, d.tcplx_mask);
    tune(encoder->p_masking, s.p_mask, d.p_mask);
    tune(encoder->dct_algo, s.dct_algo, d.dct_algo);
    tune(encoder->idct_algo, s.idct_algo, d.idct_algo);
    tune(encoder->strict_std_compliance, s.strict, d.strict);
    // The setting counts bits, while the context counts from 8, so 8 becomes 0 and 10 becomes 2.
    tune(encoder->intra_dc_precision, s.intra_dc_precision - 8, d.intra_dc_precision - 8);
    tune(encoder->me_range, s.me_range, d.me_range);
    tune(encoder->nsse_weight, s.nsse_weight, d.nsse_weight);
    tune(encoder->me_subpel_quality, s.subpel_quality, d.subpel_quality);
    tune(encoder->debug, s.debug, d.debug);
    // -99 marks a profile or level that was not given, leaving the encoder's own.
    if (s.video_profile != -99)
        encoder->profile = s.video_profile;
    if (s.video_level != -99)
        encoder->level = s.video_level;
    // Only a nonzero B-frame count is applied, and it also sets the private b_strategy to 0.
    if (s.b_frames) {
        encoder->max_b_frames = s.b_frames;
        set_private(encoder, "b_strategy", 0);
    }
    if (s.me_method != kDefaults.me_method)
        av_opt_set(encoder, "motion_est", motion_method_name(s.me_method), AV_OPT_SEARCH_CHILDREN);
    set_private_if_changed(encoder, "ibias", s.video_intra_quant_bias,
                           kDefaults.video_intra_quant_bias);
    set_private_if_changed(encoder, "pbias", s.video_inter_quant_bias,
                           kDefaults.video_inter_quant_bias);
    set_private_if_changed(encoder, "luma_elim_threshold", s.luma_elim_threshold, 0);
    set_private_if_changed(encoder, "chroma_elim_threshold", s.chroma_elim_threshold, 0);
    set_private_if_changed(encoder, "preme", s.pre_me, 0);
    set_private_if_changed(encoder, "sc_threshold", s.sc_threshold, 0);
    set_private_if_changed(encoder, "noise_reduction", s.noise_reduction, 0);
    set_private_if_changed(encoder, "quantizer_noise_shaping", s.qns, 0);
    set_private_if_changed(encoder, "error_rate", s.error_rate, 0);
    set_private_if_changed(encoder, "ps", s.packet_size, 0);
    set_private_if_changed(encoder, "coder", s.coder, 0);
    set_private_if_changed(encoder, "context", s.context, 0);
    set_private_if_changed(encoder, "pred", s.predictor, 0);
    set_private_if_changed(encoder, "skip_threshold", s.frame_skip_threshold, 0);
    set_private_if_changed(encoder, "skip_factor", s.frame_skip_factor, 0);
    set_private_if_changed(encoder, "skip_exp", s.frame_skip_exp, 0);
    set_private_if_changed(encoder, "skip_cmp", s.frame_skip_cmp, kDefaults.frame_skip_cmp);
}

// An "-aspect" ratio is the display shape of the whole frame, bands included. A fitted
// picture without one keeps its shape in square pixels. Otherwise the input's display
// aspect describes the picture without the bands.
AVRational output_sample_aspect(const Settings& s, int width, int height) {
    // Spreads the frame's display ratio over the encoded size, bands included. Example: 16/9 at
    // 720x480 gives 16*480/(9*720) = 32/27. The width check avoids a division by zero.
    if (s.aspect_given && s.frame_aspect_ratio > 0 && width > 0)
        return av_d2q(static_cast<double>(s.frame_aspect_ratio) * height / width, 255);
    if (s.fit.width > 0)
        return {1, 1};
    // Uses the unpadded picture size, so adding bands does not change the pixel shape. The last
    // case, {0,1}, leaves the aspect unknown.
    if (s.frame_width > 0)
        return av_d2q(static_cast<double>(s.frame_aspect_ratio) * s.frame_height / s.frame_width,
                      255);
    return {0, 1};
}

} // namespace

// Order matters: the rate is snapped to the codec's list before reduction, and the time base is
// its inverse. Width and height include the pad bands, for example 704 + 8 + 8 = 720. The aspect
// is computed from that padded size.
void configure_video_encoder(AVCodecContext* encoder, const Settings& s) {
    const AVCodec* codec = encoder->codec;
    encoder->bit_rate = s.video_bit_rate;
    encoder->bit_rate_tolerance = s.video_bit_rate_tolerance;
    AVRational rate = closest_supported_rate(codec, s.frame_rate);
    // Several encoders refuse time bases with terms above 16 bits: "-r 29.970030" becomes
    // 30000/1001 here.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);
    encoder->framerate = rate;
    encoder->time_base = av_inv_q(rate);
    encoder->width = s.frame_width + s.pad_left + s.pad_right;
    encoder->height = s.frame_height + s.pad_top + s.pad_bottom;
    encoder->sample_aspect_ratio = output_sample_aspect(s, encoder->width, encoder->height);
    encoder->pix_fmt = chosen_pixel_format(codec, s.frame_pix_fmt);
    // Encoders whose names begin with "lib" keep their own GOP and tuning when the setting is left
    // at its default.
    bool own_tuning = codec && strncmp(codec->name, "lib", 3) == 0;
    if (s.intra_only)
        encoder->gop_size = 0;
    else if (!own_tuning || s.gop_size != kDefaults.gop_size)
        encoder->gop_size = s.gop_size;
    // same_quality with qscale 0 still sets the flag, with a global_quality of 0.
    if (s.video_qscale != 0 || s.same_quality) {
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        // The quality is the qscale in lambda units, converted through clamped_int.
        encoder->global_quality = clamped_int(static_cast<double>(s.video_qscale) * kLambdaScale);
    }
    if (s.has_intra_matrix)
        encoder->intra_matrix = copy_matrix(s.intra_matrix);
    if (s.has_inter_matrix)
        encoder->inter_matrix = copy_matrix(s.inter_matrix);
    encoder->thread_count = s.threads;
    set_coding_flags(encoder, s);
    set_rate_control(encoder, s, own_tuning);
    set_analysis(encoder, s, own_tuning);
}

void configure_audio_encoder(AVCodecContext* encoder, const Settings& s) {
    const AVCodec* codec = encoder->codec;
    encoder->bit_rate = s.audio_bit_rate;
    encoder->strict_std_compliance = s.strict;
    encoder->thread_count = s.threads;
    int channels = s.audio_channels;
    // More than two channels drop to two unless the codec is AC-3 or DTS; zero or negative counts
    // become a one-channel default layout.
    if (channels > 2 && encoder->codec_id != AV_CODEC_ID_AC3 &&
        encoder->codec_id != AV_CODEC_ID_DTS)
        channels = 2;
    // Releases any layout the context already held before av_channel_layout_default overwrites it.
    av_channel_layout_uninit(&encoder->ch_layout);
    av_channel_layout_default(&encoder->ch_layout, channels > 0 ? channels : 1);
    encoder->sample_rate = s.audio_sample_rate;
    // A sample rate of 0 or less gives a 1/1 time base instead of a zero denominator.
    encoder->time_base = AVRational{1, s.audio_sample_rate > 0 ? s.audio_sample_rate : 1};
    encoder->sample_fmt = AV_SAMPLE_FMT_S16;
    // Prefers S16 whenever the codec lists it, otherwise takes the codec's first listed format;
    // S16 is kept when the codec lists none.
    if (codec && codec->sample_fmts) {
        encoder->sample_fmt = codec->sample_fmts[0];
        for (const AVSampleFormat* format = codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE;
             format++) {
            if (*format == AV_SAMPLE_FMT_S16)
                encoder->sample_fmt = AV_SAMPLE_FMT_S16;
        }
    }
}

} // namespace engine
