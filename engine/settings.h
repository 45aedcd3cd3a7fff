// The engine's settings: every value an option can set. They are reset to these defaults at
// the start of every engine_run.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

struct AVInputFormat;
struct AVOutputFormat;

namespace engine {

inline constexpr int kMaxFrames = 2147483647;
inline constexpr int kLambdaScale = 118; // the library's lambda units per quantiser step

// The size last asked for by "-s" with "-fixaspect", kept so that an "-aspect" given after it
// fits the picture again.
struct PictureFit {
    int width = 0, height = 0; // the output frame; width 0: no fit in force
    AVRational shape = {0, 1}; // the picture's display shape
    int pad_top = 0, pad_bottom = 0, pad_left = 0, pad_right = 0; // the bands before the fit
};

struct Settings {
    // Files and formats
    const AVInputFormat* forced_input_format = nullptr;
    const AVOutputFormat* forced_output_format = nullptr;
    std::string forced_format_name; // the name as given, for the output side's mapping
    bool pgmyuv_compat = false;
    std::string image_format;
    int overwrite = 0;
    int64_t recording_time = 0; // microseconds, 0 = unlimited
    int limit_filesize = 0;     // kilobytes
    int64_t start_time = 0;     // microseconds
    int64_t input_ts_offset = 0;
    std::string title, author, copyright, comment;
    int64_t timestamp = 0; // seconds
    int debug = 0, debug_mv = 0;
    int benchmark = 0, dump = 0, dump_hex = 0, bitexact = 0;
    int rate_emulate = 0, loop_input = 0;
    int verbose = 1;
    int threads = 1;
    int video_sync_method = 1, audio_sync_method = 1;
    int copy_ts = 0, shortest = 0;

    // Video
    int video_bit_rate = 200000;
    int video_bit_rate_tolerance = 4000000;
    int max_video_frames = kMaxFrames, max_audio_frames = kMaxFrames, max_data_frames = kMaxFrames;
    AVRational frame_rate = {25, 1};
    int frame_width = 0, frame_height = 0;
    float frame_aspect_ratio = 0;
    int aspect_given = 0; // "-aspect" set the ratio since the last input: it covers the frame
    int fix_aspect = 0;
    // The pixel shape of the current picture: the last input's sample aspect ratio (0/1 when
    // unknown), forgotten when "-s" sets a size without fitting.
    AVRational picture_sample_aspect = {0, 1};
    PictureFit fit;
    AVPixelFormat frame_pix_fmt = AV_PIX_FMT_YUV420P;
    int crop_top = 0, crop_bottom = 0, crop_left = 0, crop_right = 0;
    int pad_top = 0, pad_bottom = 0, pad_left = 0, pad_right = 0;
    int pad_color_y = 16, pad_color_u = 128, pad_color_v = 128;
    int gop_size = 12;
    int intra_only = 0, video_disable = 0;
    float video_qscale = 0;
    int video_qmin = 2, video_qmax = 31;
    int video_lmin = 2 * kLambdaScale, video_lmax = 31 * kLambdaScale;
    int video_mb_lmin = 2 * kLambdaScale, video_mb_lmax = 31 * kLambdaScale;
    int video_qdiff = 3;
    float video_qblur = 0.5f, video_qsquish = 0, video_qcomp = 0.5f;
    float video_rc_initial_cplx = 0;
    float video_b_qfactor = 1.25f, video_i_qfactor = -0.8f;
    float video_b_qoffset = 1.25f, video_i_qoffset = 0;
    int video_intra_quant_bias = 999999, video_inter_quant_bias = 999999;
    std::string video_rc_eq = "tex^qComp";
    std::string video_rc_override;
    float video_rc_buffer_aggressivity = 1.0f;
    int video_rc_max_rate = 0, video_rc_min_rate = 0, video_rc_buffer_size = 0;
    int video_codec_id = 0; // 0: the format's default
    int video_stream_copy = 0;
    int me_method = 5;
    int dct_algo = 0, idct_algo = 0;
    int me_threshold = 0, mb_threshold = 0;
    int error_resilience = 2, error_concealment = 3;
    int b_frames = 0;
    int mb_decision = 0;
    int mb_cmp = 0, ildct_cmp = 8, sub_cmp = 0, cmp = 0, pre_cmp = 0, pre_me = 0;
    int luma_elim_threshold = 0, chroma_elim_threshold = 0;
    float lumi_mask = 0, dark_mask = 0, scplx_mask = 0, tcplx_mask = 0, p_mask = 0;
    int use_4mv = 0, use_obmc = 0, use_loop = 0, use_part = 0;
    int workaround_bugs = 1;
    int packet_size = 0; // -ps, RTP payload size
    int error_rate = 0;
    int strict = 0;
    int same_quality = 0;
    int do_pass = 0;
    std::string pass_logfilename;
    int do_deinterlace = 0;
    int do_interlace_dct = 0, do_interlace_me = 0;
    int do_psnr = 0, do_vstats = 0;
    int use_aic = 0, use_aiv = 0, use_umv = 0, use_ss = 0, use_alt_scan = 0;
    int use_qprd = 0, use_cbprd = 0, use_trell = 0, use_mv0 = 0, use_naq = 0;
    int closed_gop = 0, strict_gop = 0, no_output = 0, use_scan_offset = 0, use_qpel = 0;
    bool has_intra_matrix = false, has_inter_matrix = false;
    uint16_t intra_matrix[64] = {}, inter_matrix[64] = {};
    int top_field_first = -1;
    int noise_reduction = 0, qns = 0, sc_threshold = 0, me_range = 0;
    int intra_dc_precision = 8;
    int coder = 0, context = 0, predictor = 0;
    int video_profile = -99, video_level = -99;
    int nsse_weight = 8, subpel_quality = 8;
    int lowres = 0;
    unsigned video_codec_tag = 0;
    int frame_skip_threshold = 0, frame_skip_factor = 0, frame_skip_exp = 0, frame_skip_cmp = 13;

    // Audio
    int audio_bit_rate = 64000;
    int audio_sample_rate = 44100;
    int audio_channels = 1;
    int audio_disable = 0;
    int audio_codec_id = 0;
    int audio_stream_copy = 0;
    unsigned audio_codec_tag = 0;
    int audio_volume = 100;
    int silent_audio = 0; // an output whose inputs have no sound gets a silent track

    // Grab
    std::string video_device, audio_device, grab_device;
    int video_channel = 0;
    std::string video_standard = "ntsc";

    // Mux
    int mux_rate = 0, mux_packet_size = 0;
    float mux_max_delay = 0.7f, mux_preload = 0.5f;
    int mux_audio_bit_rate = 0, mux_video_bit_rate = 0;
};

// The settings of the running call.
Settings& settings();

} // namespace engine
