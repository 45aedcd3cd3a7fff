/* The transcoding engine: a command-line style converter that runs inside the calling
 * program. One engine per process, one conversion at a time, always on the caller's thread.
 *
 * engine_run() never ends the process. Where a console converter of this kind would exit,
 * the engine unwinds, releases everything it opened and returns one of the negative
 * results below; a console front end turns them into exit statuses.
 *
 * Names and fields the media libraries changed, and what the engine uses instead (the
 * mappings live in library_names.cpp and encoder_setup.cpp):
 *   -f singlejpeg            the "mjpeg" writer; one frame written is one baseline JPEG
 *   -f psp, mp4, mov         default video codec MPEG-4 Part 2 where the library now picks
 *                            an outside H.264 encoder
 *   -vcodec xvid             the library's "mpeg4" encoder
 *   mp3lame, faac, x264,     the codecs "mp3", "aac", "h264", "amrnb", "amrwb"
 *   amr_nb, amr_wb
 *   JPEG pixel formats       yuv420p/422p/444p become the full-range yuvj formats
 *   -muxab, -muxvb           the streams' codec parameters (bit_rate) of a "psp" file,
 *                            set after the encoders are opened, where its writer reads them
 *   -muxrate, -muxpreload    the writer's "muxrate" and "preload" options, when it has them
 *   -r with 1001000 terms    reduced to time base terms of at most 65535
 *   coding options now kept  -lmin, -lmax, -qsquish, -rc_eq, -rc_init_cplx, -ibias, -pbias,
 *   among the encoders' own  -lelim, -celim, -preme, -sc_threshold, -nr, -qns, -error, -ps,
 *   options                  -coder, -context, -pred, -skip_*, -umv, -aiv, -obmc, -ssm,
 *                            -part, -alt, -scan_offset; -qprd, -cbp, -naq, -mv0, -sgop as
 *                            "mpv_flags"; set only on encoders that have them
 *   -me                      "zero" and "x1" as such, the other methods as "epzs"
 *   -img, -vd, -ad, -gd,     parsed, checked and kept; the library has no such parameter
 *   -me_threshold,           now (-er: the decoder's error resilience level)
 *   -mb_threshold, -noout,
 *   -er, -vismv
 *   -deinterlace             the library's "kerndeint" filter, one picture in, one out
 *   outside encoders (lib*)  keep their own tuning for every rate-control and analysis
 *                            setting that the command line left at its default */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum EngineResult {
    /* The vector named no output file, or no input file that could be opened. */
    ENGINE_RESULT_NO_FILES = 0,
    /* The conversion ended because a stop was requested. */
    ENGINE_RESULT_STOPPED = 1,
    /* The conversion ran to its end (or its limits) and every output was written. */
    ENGINE_RESULT_DONE = 2,
    /* The conversion started and failed: a write error (a full disk, an output that cannot
     * be written), a failure after the output was created, a conversion that ended without
     * one frame written, or a video stream that got no picture. The output is not usable; a
     * console front end exits with status 1, a caller treats the row or item as failed. */
    ENGINE_RESULT_FAILED = 3,
    /* A registered input (the ripper's DVD source) broke off with a read error: the output
     * was finished with what had been read, but it is short. A console front end exits with
     * status 1, a caller treats the row as failed. */
    ENGINE_RESULT_READ_FAILED = 4,
    /* A fatal option or output error, or -h, -version, -L, -formats: a console front end
     * exits with status 1. */
    ENGINE_RESULT_EXIT = -1,
    /* An internal abort ("Abort at file:line"): a console front end exits with status 3. */
    ENGINE_RESULT_ABORT = -3
};

/* The progress record handed to the progress callback. Engine-owned and overwritten by
 * every report: the callback copies what it keeps. */
typedef struct EngineProgress {
    int64_t frame_number; /* frames written to the first video stream, duplicates included */
    double time_seconds;  /* report time: smallest positive output stream time, at least 0.01 */
    int64_t size_kb;      /* bytes written to the first output file / 1024 */
    char line[2048];      /* the report line, NUL-terminated */
} EngineProgress;

typedef void (*EngineProgressCallback)(const EngineProgress* progress, void* context);

/* Runs one conversion described by argv[0..argc-1] (argv[argc] is NULL); argv[0] is a program
 * name used in messages. Returns an EngineResult. */
int engine_run(int argc, char** argv);

/* Stores the callback and its context for the rest of the process; NULL switches it off. */
void engine_set_progress_callback(EngineProgressCallback callback, void* context);

/* Asks the running conversion to stop after its current packet. */
void engine_request_stop(void);

/* Added for this platform, for console front ends: SIGINT and SIGTERM become the engine's
 * stop. The running conversion, and every later one in the process, stops after its current
 * packet and still finishes its output; a second signal ends the process as usual.
 * engine_stop_signal_received() returns the signal caught, 0 while there was none. */
void engine_stop_on_signals(void);
int engine_stop_signal_received(void);

/* Added for this platform: forgets a stop request and a caught signal, so that the next
 * conversion runs to its end (the ripper's thumbnail of a stopped movie). */
void engine_clear_stop(void);

/* Added for this platform: the engine calls `pump` with `context` after every packet so that
 * the caller can handle its pending events (window messages, a key press on a console);
 * the pump may call engine_request_stop. Stored for the rest of the process; NULL: none. */
typedef void (*EngineMessagePump)(void* context);
void engine_set_message_pump(EngineMessagePump pump, void* context);

#ifdef __cplusplus
}
#endif
