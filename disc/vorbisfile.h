/* The disc library's C entry points: a disc's title sets, titles, chapters, audio tracks and
 * subtitles, and decoding of pictures and sound for the preview. Indices are 0-based, times
 * in seconds. All calls come from one thread. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A decoded preview picture. Only `time_seconds` is meant to be read: the picture's time
 * counted from the last positioning. */
typedef struct PreviewFrame {
    void* picture;
    int64_t reserved[2];
    double time_seconds; /* at byte 24 */
    int64_t reserved2[2];
} PreviewFrame;

/* Opens the disc in `path` (a folder ending in "/"); the two integers are unused. Returns
 * non-zero on success. */
int v_vorbisfile_open_func(const char* path, int unused1, int unused2);
/* Number of title sets. */
int v_vorbisfile_get_pin_func(void);
/* Makes title set `title_set` current for the title queries below. */
int v_vorbisfile_connect_pin_func(int title_set);
/* Number of titles of the current set. */
int v_vorbisfile_tell_instance_reference_func(void);
/* Number of chapters of a title. */
int v_vorbisfile_encode_setup_vbr_func(int title);
/* Start and end of a chapter; returns non-zero when the chapter exists. */
int v_vorbisfile_add_comment_func(int title, int chapter, double* start, double* end);
/* Length of a title. */
double v_vorbisfile_tell_stream_len_func(int title);
/* Number of audio tracks of a title and the name of one ("English AC3 2ch"). */
int v_vorbisfile_bitrate_addblock_func(int title);
const char* v_vorbisfile_query_func(int title, int track);
/* Number of subtitle streams of a title and the name of one. */
int v_vorbisfile_tell_stream_uid_func(int title);
const char* v_vorbisfile_packet_blocksize_func(int title, int stream);

/* Writes the disc ID of the disc in `path` into `id` as 32 hex digits and a NUL; returns 0,
 * with `id` empty, when the folder holds no readable disc. */
int v_vorbisfile_disc_id_func(const char* path, char id[33]);
/* Non-zero when the open disc's video is scrambled (CSS without the CSS library). */
int v_vorbisfile_scrambled_func(void);

/* Prepares preview decoding of a title with an audio track and a subtitle (0 none, n =
 * stream n-1); fills the picture size and the sample rate of the sound blocks. Returns
 * non-zero on success. */
int v_vorbisfile_run_func(int title_set, int title, int audio, int subtitle, int* width,
                          int* height, int frame_rate_index, int* sample_rate);
/* Positions decoding at `position`; 0 when that is not possible (beyond the title). */
int v_vorbisfile_skip_func(double position);
/* Decodes the next picture and the sound up to it: 16-bit stereo samples, `*count` values.
 * Returns 0 at the end of the title. The samples stay valid until the next call. */
int v_vorbisfile_transform_func(PreviewFrame* frame, int* width, int* height, int16_t** samples,
                                int* count);
/* Writes the picture into `pixels` as rows of width x bits/8 bytes, top row first: 32 bits
 * per pixel as B, G, R, 0 bytes, 16 bits as RGB 5:6:5. Returns non-zero on success. */
int v_vorbisfile_wrote_func(PreviewFrame frame, void* pixels, int width, int height,
                            int bits_per_pixel);
/* Ends preview decoding. */
void v_vorbisfile_disconnect_func(void);

#ifdef __cplusplus
}
#endif
