// The handlers of options that do more than store a value.
#pragma once

namespace engine {

// Information (help_listing.cpp); each ends the call.
void show_license(const char*);
// Reached through the OptionHandler in its option-table row; apply_option passes the argument
// text, or null when the row lacks kHasArg.
void show_help(const char*);
void show_version(const char*);
void show_formats(const char*);

// Files, formats, maps and times (file_options.cpp)
void opt_format(const char* arg);
// Each handler runs as soon as parse_arguments reaches its option, so it affects only files whose
// names come later on the command line.
void opt_image_format(const char* arg);
void opt_input_file(const char* arg);
void opt_grab(const char* arg);
void opt_map(const char* arg);
void opt_map_meta_data(const char* arg);
void opt_recording_time(const char* arg);
void opt_start_time(const char* arg);
void opt_input_ts_offset(const char* arg);
void opt_timestamp(const char* arg);
void opt_verbose(const char* arg);
void opt_target(const char* arg);
void opt_mux_audio_bitrate(const char* arg);
void opt_mux_video_bitrate(const char* arg);

// Picture geometry (picture_options.cpp)
void opt_frame_rate(const char* arg);
void opt_frame_size(const char* arg);
void opt_frame_aspect_ratio(const char* arg);
void opt_frame_pix_fmt(const char* arg);
void opt_crop_top(const char* arg);
void opt_crop_bottom(const char* arg);
void opt_crop_left(const char* arg);
void opt_crop_right(const char* arg);
void opt_pad_top(const char* arg);
void opt_pad_bottom(const char* arg);
void opt_pad_left(const char* arg);
void opt_pad_right(const char* arg);
void opt_pad_color(const char* arg);

// Coding choices and rate control (coding_options.cpp)
void opt_video_bitrate(const char* arg);
void opt_video_bitrate_tolerance(const char* arg);
void opt_video_bitrate_max(const char* arg);
void opt_video_bitrate_min(const char* arg);
void opt_video_buffer_size(const char* arg);
void opt_audio_bitrate(const char* arg);
void opt_qscale(const char* arg);
void opt_qsquish(const char* arg);
void opt_qmin(const char* arg);
void opt_qmax(const char* arg);
void opt_lmin(const char* arg);
void opt_lmax(const char* arg);
void opt_mb_lmin(const char* arg);
void opt_mb_lmax(const char* arg);
void opt_qdiff(const char* arg);
void opt_rc_eq(const char* arg);
void opt_rc_override(const char* arg);
void opt_video_codec(const char* arg);
void opt_audio_codec(const char* arg);
void opt_motion_estimation(const char* arg);
void opt_luma_elim(const char* arg);
void opt_chroma_elim(const char* arg);
void opt_b_frames(const char* arg);
void opt_high_quality(const char* arg);
void opt_pass(const char* arg);
void opt_video_hook(const char* arg);
void opt_intra_matrix(const char* arg);
void opt_inter_matrix(const char* arg);
void opt_video_tag(const char* arg);
void opt_audio_tag(const char* arg);
void opt_video_channel(const char* arg);
void opt_threads(const char* arg);

} // namespace engine
