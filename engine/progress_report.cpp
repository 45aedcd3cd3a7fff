/*
 * Builds the periodic progress line from the output streams and hands it to the caller's progress
 * callback, together with the frame count, time and size; the final report also prints a size
 * summary. print_report first asks report_due whether half a second has passed on the progress
 * channel's timer. It then reads quality and optional PSNR from the first video stream, takes the
 * earliest positive mux time of any stream as the elapsed time, and measures the first output
 * file. write_video_statistics appends one line per encoded video frame to a log file that is
 * opened on its first call and kept for the process.
 */
#include "engine/progress_report.h"

#include "engine/messages.h"
#include "engine/progress_state.h"
#include "engine/settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

namespace engine {

namespace {

// In microseconds, the unit of av_gettime, so 500000 is the half second between reports.
constexpr int64_t kReportInterval = 500000;
// The longest report line kept; a longer line is cut before it is copied into the progress record.
constexpr size_t kMaxLine = 1023;

// Turns a mean squared error already divided by 255² into decibels, so zero error gives infinity.
// For example, 0.001 gives 30 dB.
double psnr(double error) {
    return error == 0 ? std::numeric_limits<double>::infinity() : -10.0 * std::log10(error);
}

double quality_of(const OutputStream& ost) {
    // Converts the lambda-scaled quality back to a quantiser value by dividing by FF_QP2LAMBDA.
    return static_cast<double>(ost.last_quality) / FF_QP2LAMBDA;
}

void append(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a 256-byte buffer, so any single piece longer than 255 characters is cut there.
void append(std::string& line, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    line += buffer;
}

// Gives per-plane PSNR and then a combined one. During the run it uses the last frame's errors; at
// the end it uses the encoder's summed errors, so each scale is multiplied by the number of frames
// encoded.
void append_psnr(std::string& line, const OutputStream& ost, bool is_last) {
    const AVCodecContext* enc = ost.encoder;
    double total_error = 0, total_scale = 0;
    for (int plane = 0; plane < 3; plane++) {
        double error = static_cast<double>(is_last ? enc->error[plane] : ost.last_error[plane]);
        double scale = static_cast<double>(enc->width) * enc->height * 255.0 * 255.0;
        if (is_last)
            scale *= ost.frame_number;
        // Chroma planes count a quarter of the luma samples. At 352x288, for example, the Y scale
        // is 101376·255² and U and V are each 25344·255².
        if (plane)
            scale /= 4;
        total_error += error;
        total_scale += scale;
        append(line, "%c:%2.2f ", "YUV"[plane], psnr(error / scale));
    }
    append(line, "*:%2.2f ", psnr(total_error / total_scale));
}

// Bytes written to the first output file; 0 when there are no outputs or no I/O context.
int64_t first_output_size() {
    const CallState& state = call_state();
    if (state.outputs.empty())
        return 0;
    AVIOContext* pb = state.outputs[0]->context->pb;
    if (!pb)
        return 0;
    // A trailer may have moved the position back to patch the header.
    return std::max(avio_tell(pb), avio_size(pb));
}

// The first non-final call only starts the timer, so nothing is reported until 0.5 s later. A
// final call always reports and leaves the timer as it is.
bool report_due(bool is_last) {
    if (is_last)
        return true;
    ProgressChannel& channel = progress_channel();
    int64_t now = av_gettime();
    if (channel.report_timer == -1) {
        channel.report_timer = now;
        return false;
    }
    if (now - channel.report_timer < kReportInterval)
        return false;
    channel.report_timer = now;
    return true;
}

// Muxing overhead is the share of file bytes beyond the counted stream and header bytes. For
// example, 1050000 file bytes over 1000000 produced gives 5%; when nothing was produced it prints
// 0.
void print_summary(int64_t total_size) {
    const ConversionTotals& t = conversion_totals();
    double produced = static_cast<double>(t.video_size + t.audio_size + t.header_size);
    message("\n");
    message("video:%1.0fkB audio:%1.0fkB global headers:%1.0fkB muxing overhead %f%%\n",
            t.video_size / 1024.0, t.audio_size / 1024.0, t.header_size / 1024.0,
            produced ? 100.0 * (static_cast<double>(total_size) - produced) / produced : 0.0);
}

} // namespace

void print_report(const Conversion& c, bool is_last) {
    if (!report_due(is_last))
        return;
    const Settings& s = settings();
    int64_t total_size = first_output_size();
    std::string line;
    // Stays at 1e10 when no stream has a positive mux time, which brings the bitrate close to
    // zero.
    double report_time = 1e10;
    bool first_video = true;
    int64_t frame_number = 0;
    for (const auto& ost : c.output_streams) {
        if (ost->encoder->codec_type == AVMEDIA_TYPE_VIDEO) {
            // Only the first video stream gives the frame count, the L marker and PSNR; later
            // video streams add just their quality.
            if (first_video) {
                frame_number = ost->frame_number;
                append(line, "frame=%5d q=%2.1f ", ost->frame_number, quality_of(*ost));
                if (is_last)
                    line += "L";
                if (ost->encoder->flags & AV_CODEC_FLAG_PSNR)
                    append_psnr(line, *ost, is_last);
                first_video = false;
            } else {
                append(line, "q=%2.1f ", quality_of(*ost));
            }
        }
        // Streams of every kind can lower the time, so the earliest positive mux time becomes the
        // elapsed time.
        double time = ost->mux_time;
        if (time > 0 && time < report_time)
            report_time = time;
    }
    // Floors the time at 0.01 s so that the bitrate division stays finite at the start.
    if (!c.output_streams.empty() && report_time < 0.01)
        report_time = 0.01;
    // With verbose 0 only the final report is made, though the timer has still advanced.
    if (s.verbose == 0 && !is_last)
        return;
    double bitrate = static_cast<double>(total_size) * 8 / report_time / 1000.0;
    append(line, "size=%8.0fkB time=%0.1f bitrate=%6.1fkbits/s", total_size / 1024.0, report_time,
           bitrate);
    if (s.verbose > 1)
        append(line, " dup=%d drop=%d", conversion_totals().dup_frames,
               conversion_totals().drop_frames);
    if (line.size() > kMaxLine)
        line.resize(kMaxLine);
    // Each report overwrites the single record in the progress channel, and the callback receives
    // a pointer to it.
    if (s.verbose >= 0) {
        ProgressChannel& channel = progress_channel();
        EngineProgress& record = channel.record;
        snprintf(record.line, sizeof record.line, "%s", line.c_str());
        record.frame_number = frame_number;
        record.time_seconds = report_time;
        record.size_kb = total_size / 1024;
        if (channel.callback)
            channel.callback(&record, channel.context);
    }
    if (is_last && s.verbose >= 0)
        print_summary(total_size);
}

void write_video_statistics(const OutputStream& ost, int frame_size) {
    // Kept for the whole process: the file is opened once and not closed here, and after one
    // failed open no statistics are written again.
    static FILE* file = nullptr;
    static bool failed = false;
    if (ost.encoder->codec_type != AVMEDIA_TYPE_VIDEO || failed)
        return;
    if (!file) {
        time_t now = time(nullptr);
        struct tm local;
        localtime_r(&now, &local);
        char name[64];
        // Named after the local time of the first call; mode "w" truncates a file of the same
        // name.
        snprintf(name, sizeof name, "vstats_%02d%02d%02d.log", local.tm_hour, local.tm_min,
                 local.tm_sec);
        file = fopen(name, "w");
        if (!file) {
            message("fopen: %s\n", strerror(errno));
            failed = true;
            return;
        }
    }
    const AVCodecContext* enc = ost.encoder;
    fprintf(file, "frame= %5d q= %2.1f ", ost.frame_number, quality_of(ost));
    if (enc->flags & AV_CODEC_FLAG_PSNR)
        fprintf(file, "PSNR= %6.2f ",
                psnr(static_cast<double>(ost.last_error[0]) /
                     (static_cast<double>(enc->width) * enc->height * 255.0 * 255.0)));
    fprintf(file, "f_size= %6d ", frame_size);
    AVRational tb = enc->time_base;
    // Elapsed output time in seconds, from sync_opts in encoder time-base units, and at least
    // 0.01.
    double time = std::max(0.01, static_cast<double>(ost.sync_opts) * tb.num / tb.den);
    double video_total = static_cast<double>(conversion_totals().video_size);
    // The bitrate of this one frame, taking it to last one time-base tick. For example, 5000 bytes
    // at 1/25 gives 1000 kbits/s.
    double frame_rate = frame_size * 8.0 * tb.den / tb.num / 1000.0;
    fprintf(file, "s_size= %8.0fkB time= %0.3f br= %7.1fkbits/s avg_br= %7.1fkbits/s ",
            video_total / 1024, time, frame_rate, video_total * 8 / time / 1000);
    static const char kTypes[] = "?IPBSip";
    int type = ost.last_picture_type;
    // Picture types 1 to 6 map to I, P, B, S, i and p; any other value prints '?'.
    fprintf(file, "type= %c\n", type >= 1 && type <= 6 ? kTypes[type] : '?');
    fflush(file);
}

} // namespace engine
