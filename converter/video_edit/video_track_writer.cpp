/*
 * Codes the video track: Open sets up the encoder from the settings and must succeed first. Each
 * Push writes the previous picture at every output time up to the new picture's time, then keeps
 * the new one as an unscaled reference, so a picture is scaled only when an output time needs it.
 * Finish lets the last picture last one source frame, then drains the encoder.
 */
#include "converter/video_edit/video_track_writer.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libswscale/swscale.h>
}

AVRational FrameRateOf(double framesPerSecond) {
    // Example: 29.97 is within 0.005 of 30000/1001, giving {30000, 1001}. 25 falls through to
    // av_d2q and gives 25/1.
    for (int base : {24, 30, 60})
        if (std::fabs(framesPerSecond - base * 1000.0 / 1001) < 0.005)
            return {base * 1000, 1001};
    return av_d2q(framesPerSecond, 100000);
}

namespace {

// The encoder's picture format nearest to the decoders' usual 4:2:0.
AVPixelFormat PictureFormatFor(const AVCodec* codec) {
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    // A codec that lists no formats is assumed to take 4:2:0.
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_YUV420P, 0, nullptr);
}

// Quality 10 codes every picture at the finest quantiser, 0 at the coarsest.
int QuantiserFor(int quality) {
    // Example: quality 10 gives 31 - 29 = 2; 8 gives 31 - 23 = 8; 0 gives 31. Values outside 0..10
    // are clamped first.
    return 31 - std::clamp(quality, 0, 10) * 29 / 10;
}

} // namespace

CVideoTrackWriter::~CVideoTrackWriter() {
    av_frame_free(&pending_);
    av_frame_free(&current_);
    sws_freeContext(scaler_);
}

bool CVideoTrackWriter::Open(AVFormatContext* output, const char* encoder,
                             const WriteSettings& settings, AVRational sourceRate,
                             std::string& error) {
    if (!encoder_.Create(output, encoder, AVMEDIA_TYPE_VIDEO, error))
        return false;
    rate_ = FrameRateOf(settings.frameRate > 0 ? settings.frameRate : 25.0);
    // An unknown source rate keeps the 0.04 s (25 fps) default used to time a picture's end.
    if (sourceRate.num > 0 && sourceRate.den > 0)
        sourceFrameSeconds_ = av_q2d(av_inv_q(sourceRate));
    AVCodecContext* context = encoder_.Context();
    // Rounded down to even sizes for 4:2:0 chroma; e.g. 321 becomes 320.
    context->width = settings.width & ~1;
    context->height = settings.height & ~1;
    context->pix_fmt = PictureFormatFor(encoder_.Codec());
    context->time_base = av_inv_q(rate_);
    context->framerate = rate_;
    context->sample_aspect_ratio = {1, 1};
    // One key picture every two seconds, e.g. 50 at 25 fps.
    context->gop_size = static_cast<int>(std::lround(av_q2d(rate_) * 2));
    context->max_b_frames = 0;
    context->flags |= AV_CODEC_FLAG_QSCALE;
    // With QSCALE set, every picture uses this fixed quantiser.
    context->global_quality = FF_QP2LAMBDA * QuantiserFor(settings.quality);
    if (!encoder_.Open(error))
        return false;
    current_ = av_frame_alloc();
    pending_ = av_frame_alloc();
    if (!current_ || !pending_) {
        error = "out of memory";
        return false;
    }
    current_->format = context->pix_fmt;
    current_->width = context->width;
    current_->height = context->height;
    if (av_frame_get_buffer(current_, 0) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

bool CVideoTrackWriter::Push(const AVFrame* picture, double seconds, double length,
                             std::string& error) {
    if (done_)
        return true;
    // A picture without a time follows the current one by one source frame.
    if (std::isnan(seconds))
        seconds = currentSeconds_ + sourceFrameSeconds_;
    // Example at 25 fps: current picture at 0, new one at 0.1 writes output times 0, 0.04 and 0.08
    // from the current picture.
    if (hasCurrent_ && !FillUntil(std::min(seconds, length), error))
        return false;
    // A picture starting at or after the range end closes the track; later pushes are ignored.
    if (seconds >= length) {
        done_ = true;
        return true;
    }
    currentSeconds_ = seconds;
    hasCurrent_ = true;
    // A reference never scaled is released here, so a dropped picture is never scaled.
    av_frame_unref(pending_);
    if (av_frame_ref(pending_, picture) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

bool CVideoTrackWriter::Finish(double length, std::string& error) {
    if (hasCurrent_ && !done_ &&
        !FillUntil(std::min(currentSeconds_ + sourceFrameSeconds_, length), error))
        return false;
    done_ = true;
    return encoder_.Send(nullptr, error);
}

double CVideoTrackWriter::Position() const {
    return written_ * av_q2d(av_inv_q(rate_));
}

// Writes the current picture at every output time before `seconds`.
bool CVideoTrackWriter::FillUntil(double seconds, std::string& error) {
    // The 1e-6 slack keeps rounding from adding a picture exactly at `seconds`. Only the first
    // pass scales; repeats reuse current_.
    while (written_ * av_q2d(av_inv_q(rate_)) < seconds - 1e-6) {
        if (pending_->buf[0] && !ScalePending(error))
            return false;
        // pts counts output pictures, in the time base of 1 / rate.
        current_->pts = written_++;
        if (!encoder_.Send(current_, error))
            return false;
    }
    return true;
}

bool CVideoTrackWriter::ScalePending(std::string& error) {
    const AVFrame* picture = pending_;
    scaler_ = sws_getCachedContext(scaler_, picture->width, picture->height,
                                   static_cast<AVPixelFormat>(picture->format), current_->width,
                                   current_->height, static_cast<AVPixelFormat>(current_->format),
                                   SWS_BICUBIC, nullptr, nullptr, nullptr);
    // The encoder may still hold the last picture; it gets a copy only when it does.
    if (!scaler_ || av_frame_make_writable(current_) < 0) {
        error = "cannot scale the pictures";
        return false;
    }
    // Stretched to the output size; the aspect ratio is not kept.
    sws_scale(scaler_, picture->data, picture->linesize, 0, picture->height, current_->data,
              current_->linesize);
    // Emptied so later fills repeat current_ without scaling again.
    av_frame_unref(pending_);
    return true;
}
