#include "engine/video_output.h"

#include "engine/encoder_feed.h"
#include "engine/messages.h"
#include "engine/picture_work.h"
#include "engine/progress_report.h"
#include "engine/progress_state.h"
#include "engine/settings.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace engine {

namespace {

// A gap in the time stamps longer than this is a discontinuity, not a stretch of time to fill
// with repeated pictures (nor, backwards, a reason to drop every later picture).
constexpr double kMaxGapSeconds = 10.0;

// The output position of the picture, in frames, past any discontinuity seen so far.
double output_position(OutputStream& ost) {
    AVRational rate = ost.encoder->time_base;
    double frames_per_second = static_cast<double>(rate.den) / rate.num;
    double position = (ost.sync_ipts - ost.discontinuity) * frames_per_second;
    double vdelta = position - static_cast<double>(ost.sync_opts);
    if (std::fabs(vdelta) <= kMaxGapSeconds * frames_per_second)
        return position;
    // Carry on right after the last picture written.
    double skipped = (vdelta - 1) / frames_per_second;
    ost.discontinuity += skipped;
    if (settings().verbose > 2)
        message("picture time stamp discontinuity %0.3fs\n", skipped);
    return static_cast<double>(ost.sync_opts) + 1;
}

// How many times to emit the picture, with -vsync 1; -vsync 0 moves the output position.
int frame_count(OutputStream& ost) {
    const Settings& s = settings();
    double position = output_position(ost);
    if (s.video_sync_method == 0) {
        ost.sync_opts = std::llround(position);
        return 1;
    }
    double vdelta = position - static_cast<double>(ost.sync_opts);
    if (vdelta < -1.1) {
        conversion_totals().drop_frames++;
        if (s.verbose > 2)
            message("*** drop!\n");
        return 0;
    }
    if (vdelta > 1.1) {
        int n = static_cast<int>(std::lroundf(static_cast<float>(vdelta)));
        if (n > 1) {
            conversion_totals().dup_frames += n;
            if (s.verbose > 2)
                message("*** %d dup!\n", n - 1);
        }
        return n;
    }
    return 1;
}

void describe_frame(AVFrame* picture, const AVFrame* decoded, const InputStream& ist,
                    const OutputStream& ost) {
    const Settings& s = settings();
    picture->interlaced_frame = decoded->interlaced_frame;
    if (s.do_interlace_dct || s.do_interlace_me)
        picture->top_field_first =
            s.top_field_first == -1 ? decoded->top_field_first : s.top_field_first;
    picture->quality = s.same_quality ? ist.quality : ost.encoder->global_quality;
    if (!s.me_threshold)
        picture->pict_type = AV_PICTURE_TYPE_NONE;
    picture->key_frame = 0;
}

} // namespace

void do_video_out(Conversion& c, OutputStream& ost, const InputStream& ist, AVFrame* decoded) {
    const Settings& s = settings();
    int n = frame_count(ost);
    n = std::min(n, s.max_video_frames - ost.frame_number);
    if (s.recording_time) {
        // No picture that starts at or after the recording time.
        AVRational tb = ost.encoder->time_base;
        double limit =
            std::ceil(static_cast<double>(s.recording_time) / 1000000.0 * tb.den / tb.num - 1e-6);
        n = static_cast<int>(std::min<double>(n, limit - static_cast<double>(ost.sync_opts)));
    }
    if (n <= 0)
        return;
    AVFrame* picture = picture_for_encoder(ost, decoded);
    if (!picture) {
        if (s.verbose >= 0)
            message("pixel format conversion not handled\n");
        return;
    }
    describe_frame(picture, decoded, ist, ost);
    // Repeats report like packets do and end at a stop request.
    for (int i = 0; i < n && (i == 0 || !engine_stop_signal); i++) {
        if (i > 0)
            print_report(c, false);
        picture->pts = ost.sync_opts;
        // The stream's own picture goes to the encoder as it is the last time it is sent.
        bool last_use = i == n - 1 && picture == ost.work_picture;
        int64_t size = encode_and_write(c, ost, picture, last_use);
        ost.sync_opts++;
        ost.frame_number++;
        if (s.do_vstats && size)
            write_video_statistics(ost, static_cast<int>(size));
    }
    if (picture != decoded)
        av_frame_unref(picture);
}

} // namespace engine
