// Handlers of the options about coding: bitrates, quantisers, codecs, motion estimation,
// matrices, tags and the checked encoder settings.
#include "engine/engine_failure.h"
#include "engine/library_names.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/option_handlers.h"
#include "engine/settings.h"

#include <array>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace engine {

namespace {

// Upper bounds for opt_b_frames, for the macroblock lambdas before they are divided by
// kLambdaScale in the message, and for opt_threads.
constexpr int kMaxBFrames = 8;
constexpr int kMaxMacroblockLambda = 32767;
constexpr int kMaxThreads = 16;

// Stores `value`, then ends the call unless min <= value <= max.
void checked_int(int& target, const char* arg, int min, int max, const char* name) {
    target = leading_int(arg);
    // Both bounds are inclusive: qmin accepts 1 and 31 and refuses 0 and 32.
    if (target < min || target > max)
        fatal("A>%s must be >= %d and <= %d\n", name, min, max);
}

void set_macroblock_lambda(int& target, const char* arg, const char* name) {
    // The float is scaled by kLambdaScale and clamped to int before the range check, so the
    // message shows the limit back in the option's own units.
    target = clamped_int(static_cast<double>(leading_float(arg)) * kLambdaScale);
    if (target < 1 || target > kMaxMacroblockLambda)
        fatal("A>%s must be >= 1 and <= %d\n", name, kMaxMacroblockLambda / kLambdaScale);
}

// The codec named `arg` of `type`, encoder or decoder, or AV_CODEC_ID_NONE.
AVCodecID find_codec_id(const char* arg, AVMediaType type) {
    // library_codec_name maps the option's name before the search. The first codec of the right
    // type with that name wins, whether it is an encoder or a decoder.
    std::string name = library_codec_name(arg);
    void* iterator = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&iterator)) {
        if (codec->type == type && name == codec->name)
            return codec->id;
    }
    return AV_CODEC_ID_NONE;
}

void set_codec(const char* arg, AVMediaType type, int& codec_id, int& stream_copy,
               const char* kind) {
    // "copy" only sets stream_copy and leaves the codec id as it was.
    if (strcmp(arg, "copy") == 0) {
        stream_copy = 1;
        return;
    }
    AVCodecID id = find_codec_id(arg, type);
    if (id == AV_CODEC_ID_NONE)
        fatal("A>Unknown %s codec '%s'\n", kind, arg);
    codec_id = id;
}

// Coefficients are 8-bit in the coded stream and divide in the quantiser: 0, or a value that
// would wrap to 0 in 16 bits, is refused like a syntax error.
constexpr int kMaxMatrixCoefficient = 255;

void read_matrix(uint16_t (&matrix)[64], bool& present, const char* arg) {
    // The matrix is zeroed first, and `present` is set only after all 64 coefficients have passed.
    std::fill(std::begin(matrix), std::end(matrix), 0);
    const char* p = arg;
    for (int i = 0; i < 64; i++) {
        int coefficient = leading_int(p);
        if (coefficient < 1 || coefficient > kMaxMatrixCoefficient)
            fatal("A>Syntax error in matrix \"%s\" at coeff %d\n", arg, i);
        matrix[i] = static_cast<uint16_t>(coefficient);
        // The 64th coefficient needs no following comma, and any text after it is not read.
        if (i == 63)
            break;
        // Each further coefficient is read just after the next comma, as in "8,16,..."; a missing
        // comma ends the call.
        p = strchr(p, ',');
        if (!p)
            fatal("A>Syntax error in matrix \"%s\" at coeff %d\n", arg, i);
        ++p;
    }
    present = true;
}

// A number in any base, else the first four characters as a little-endian code.
unsigned read_codec_tag(const char* arg) {
    const char* end = arg;
    // The end pointer shows where parsing stopped; only a string read to its end counts as a
    // number.
    int value = leading_int_auto_base(arg, &end);
    if (*end == '\0')
        return static_cast<unsigned>(value);
    unsigned tag = 0;
    // Otherwise up to four characters fill the tag, the first in the low byte: "abcd" gives
    // 0x64636261, and a shorter string leaves the high bytes 0.
    for (int i = 0; i < 4 && arg[i]; i++)
        tag |= static_cast<unsigned>(static_cast<unsigned char>(arg[i])) << (8 * i);
    return tag;
}

} // namespace

void opt_video_bitrate(const char* arg) {
    // Bitrate options are passed through scaled_int with a factor of 1000.
    settings().video_bit_rate = scaled_int(leading_int(arg), 1000);
}
void opt_video_bitrate_tolerance(const char* arg) {
    settings().video_bit_rate_tolerance = scaled_int(leading_int(arg), 1000);
}
void opt_video_bitrate_max(const char* arg) {
    settings().video_rc_max_rate = scaled_int(leading_int(arg), 1000);
}
void opt_video_bitrate_min(const char* arg) {
    settings().video_rc_min_rate = scaled_int(leading_int(arg), 1000);
}
void opt_video_buffer_size(const char* arg) {
    // The buffer size uses a factor of 8 * 1024 instead of 1000.
    settings().video_rc_buffer_size = scaled_int(leading_int(arg), 8 * 1024);
}
void opt_audio_bitrate(const char* arg) {
    settings().audio_bit_rate = scaled_int(leading_int(arg), 1000);
}

void opt_qscale(const char* arg) {
    float& q = settings().video_qscale;
    q = leading_float(arg);
    // The negated test also refuses NaN, which fails both comparisons.
    if (!(q >= 0.01f && q <= 255))
        fatal("A>qscale must be >= 0.01 and <= 255\n");
}

void opt_qsquish(const char* arg) {
    float& q = settings().video_qsquish;
    q = leading_float(arg);
    if (!(q >= 0.0f && q <= 99.0f))
        fatal("A>qsquish must be >= 0.0 and <= 99.0\n");
}

// Each thread is a codec thread of every stream: a bound keeps a typing error from starting
// thousands of them.
void opt_threads(const char* arg) {
    checked_int(settings().threads, arg, 1, kMaxThreads, "threads");
}

void opt_qmin(const char* arg) {
    checked_int(settings().video_qmin, arg, 1, 31, "qmin");
}
void opt_qmax(const char* arg) {
    checked_int(settings().video_qmax, arg, 1, 31, "qmax");
}
void opt_qdiff(const char* arg) {
    checked_int(settings().video_qdiff, arg, 1, 31, "qdiff");
}

void opt_lmin(const char* arg) {
    // lmin and lmax are scaled like the macroblock lambdas but are not range checked.
    settings().video_lmin = clamped_int(static_cast<double>(leading_float(arg)) * kLambdaScale);
}
void opt_lmax(const char* arg) {
    settings().video_lmax = clamped_int(static_cast<double>(leading_float(arg)) * kLambdaScale);
}
void opt_mb_lmin(const char* arg) {
    set_macroblock_lambda(settings().video_mb_lmin, arg, "mblmin");
}
void opt_mb_lmax(const char* arg) {
    set_macroblock_lambda(settings().video_mb_lmax, arg, "mblmax");
}

void opt_rc_eq(const char* arg) {
    settings().video_rc_eq = arg;
}
void opt_rc_override(const char* arg) {
    settings().video_rc_override = arg;
}

void opt_video_codec(const char* arg) {
    Settings& s = settings();
    set_codec(arg, AVMEDIA_TYPE_VIDEO, s.video_codec_id, s.video_stream_copy, "video");
}

void opt_audio_codec(const char* arg) {
    Settings& s = settings();
    set_codec(arg, AVMEDIA_TYPE_AUDIO, s.audio_codec_id, s.audio_stream_copy, "audio");
}

void opt_motion_estimation(const char* arg) {
    // me_method is the name's 1-based position, so "zero" through "x1" map to 1..6.
    static const std::array<const char*, 6> names = {"zero", "full", "log", "phods", "epzs", "x1"};
    for (size_t i = 0; i < names.size(); i++) {
        if (strcmp(arg, names[i]) == 0) {
            settings().me_method = static_cast<int>(i) + 1;
            return;
        }
    }
    fatal("A>Unknown motion estimation method '%s'\n", arg);
}

void opt_luma_elim(const char* arg) {
    checked_int(settings().luma_elim_threshold, arg, -99, 99, "lelim");
}
void opt_chroma_elim(const char* arg) {
    checked_int(settings().chroma_elim_threshold, arg, -99, 99, "celim");
}

void opt_b_frames(const char* arg) {
    int& frames = settings().b_frames;
    frames = leading_int(arg);
    // Only 1 to kMaxBFrames passes; 0 or a negative count is refused by the second check.
    if (frames > kMaxBFrames)
        fatal("\nA>Cannot have more than %d B frames, increase FF_MAX_B_FRAMES.\n", kMaxBFrames);
    if (frames < 1)
        fatal("\nA>Number of B frames must be higher than 0\n");
}

void opt_high_quality(const char*) {
    settings().mb_decision = 1;
}

void opt_pass(const char* arg) {
    int& pass = settings().do_pass;
    pass = leading_int(arg);
    // Any other number, 0 included, ends the call.
    if (pass != 1 && pass != 2)
        fatal("A>pass number can be only 1 or 2\n");
}

void opt_video_hook(const char*) {}

void opt_intra_matrix(const char* arg) {
    Settings& s = settings();
    read_matrix(s.intra_matrix, s.has_intra_matrix, arg);
}
void opt_inter_matrix(const char* arg) {
    Settings& s = settings();
    read_matrix(s.inter_matrix, s.has_inter_matrix, arg);
}

void opt_video_tag(const char* arg) {
    // Both tags go through read_codec_tag, so "0x31637661" and "avc1" give the same value.
    settings().video_codec_tag = read_codec_tag(arg);
}
void opt_audio_tag(const char* arg) {
    settings().audio_codec_tag = read_codec_tag(arg);
}

void opt_video_channel(const char* arg) {
    settings().video_channel = leading_int_auto_base(arg, nullptr);
}

} // namespace engine
