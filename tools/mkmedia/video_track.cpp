/*
 * Produces the clip's picture stream. The constructor configures the EncodedStream's codec context
 * from ClipOptions and allocates a YUV 4:2:0 drawing frame, plus a converted frame and a swscale
 * context when the encoder wants another format. open() adds encoder options and opens it. Each
 * encodeNext call draws index firstIndex_ + next_, optionally with a white border, converts it if
 * needed and sends it. After frameCount_ pictures, one more call flushes the encoder and marks the
 * track finished.
 */
#include "tools/mkmedia/video_track.h"

#include "tools/mkmedia/frame_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Prefers YUV420P when the encoder lists it, otherwise its first listed format; an encoder that
// lists none gets YUV420P.
AVPixelFormat encoderPixelFormat(const AVCodec* codec) {
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == AV_PIX_FMT_YUV420P)
            return *f;
    return codec->pix_fmts[0];
}

// libavcodec's own DCT encoders, which take a fixed quantiser.
bool isBlockEncoder(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_H263:
    case AV_CODEC_ID_H263P:
    case AV_CODEC_ID_FLV1:
    case AV_CODEC_ID_RV10:
    case AV_CODEC_ID_RV20:
    case AV_CODEC_ID_MSMPEG4V2:
    case AV_CODEC_ID_MSMPEG4V3:
    case AV_CODEC_ID_WMV1:
    case AV_CODEC_ID_WMV2:
    case AV_CODEC_ID_MJPEG:
        return true;
    default:
        return false;
    }
}

// Throws MediaError on allocation or buffer failure; the caller owns the frame, here one of the
// members freed in the destructor.
AVFrame* allocPicture(AVPixelFormat format, int width, int height) {
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        throw MediaError("out of memory");
    frame->format = format;
    frame->width = width;
    frame->height = height;
    check(av_frame_get_buffer(frame, 0), "picture buffer");
    return frame;
}

// White rows and columns `width` pixels deep along the four edges of a luma plane.
void drawBorder(uint8_t* luma, int linesize, int width, int height, int border) {
    // The depth is clamped to half the picture so the memsets stay inside each row; border 300 on
    // 720x576 becomes min(300, 360, 288) = 288, which turns every row white.
    border = std::min({border, width / 2, height / 2});
    for (int y = 0; y < height; ++y) {
        uint8_t* row = luma + static_cast<ptrdiff_t>(y) * linesize;
        if (y < border || y >= height - border) {
            std::memset(row, framepattern::kWhite, static_cast<size_t>(width));
            continue;
        }
        std::memset(row, framepattern::kWhite, static_cast<size_t>(border));
        std::memset(row + width - border, framepattern::kWhite, static_cast<size_t>(border));
    }
}

} // namespace

// Track's step is one frame duration, so nextTime advances by 1/rate per picture; frameCount_
// rounds duration times rate, e.g. 10 s at 30000/1001 gives llround(299.7) = 300 pictures.
VideoTrack::VideoTrack(AVFormatContext* muxer, const std::string& encoderName,
                       const ClipOptions& options, double startSeconds)
    : Track(startSeconds, 1.0 / av_q2d(options.frameRate)),
      encoder_(muxer, encoderName.c_str(), startSeconds), firstIndex_(options.firstIndex),
      border_(options.border),
      frameCount_(std::llround(options.duration * av_q2d(options.frameRate))) {
    setUpEncoder(options);
}

VideoTrack::~VideoTrack() {
    sws_freeContext(scaler_);
    av_frame_free(&picture_);
    av_frame_free(&converted_);
}

void VideoTrack::setUpEncoder(const ClipOptions& options) {
    AVCodecContext* c = encoder_.context();
    c->width = options.width;
    c->height = options.height;
    c->framerate = options.frameRate;
    c->time_base = av_inv_q(options.frameRate);
    // A pixel format named in the options overrides the encoder's choice; an unknown name yields
    // AV_PIX_FMT_NONE, which throws just below.
    c->pix_fmt = options.pixFmt.empty() ? encoderPixelFormat(encoder_.codec())
                                        : av_get_pix_fmt(options.pixFmt.c_str());
    if (c->pix_fmt == AV_PIX_FMT_NONE)
        throw MediaError("unknown pixel format " + options.pixFmt);
    c->gop_size = options.gopSize;
    if (options.videoBitrate > 0) {
        c->bit_rate = options.videoBitrate;
    } else if (isBlockEncoder(encoder_.codec()->id)) {
        // Without a bitrate the block-based encoders get a fixed, fine quantiser: their rate
        // control otherwise starves the pictures after the first and the cells smear.
        c->flags |= AV_CODEC_FLAG_QSCALE;
        // FF_QP2LAMBDA turns quantiser 6 into lambda units, the unit global_quality holds under
        // AV_CODEC_FLAG_QSCALE; drawFrame copies it onto every frame.
        c->global_quality = 6 * FF_QP2LAMBDA;
    }
    // The sample aspect ratio is the display aspect divided by the frame's own width to height;
    // 16:9 on 720x576 gives (16/9)/(720/576) = 64:45.
    if (options.displayAspect.num > 0)
        c->sample_aspect_ratio = av_div_q(options.displayAspect, AVRational{c->width, c->height});
    else
        c->sample_aspect_ratio = AVRational{1, 1};
    if (encoder_.codec()->id == AV_CODEC_ID_MPEG2VIDEO) {
        // As on discs: reordered pictures, and closed groups so every group can start a cell.
        c->max_b_frames = 2;
        c->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    }
    if (encoder_.codec()->id == AV_CODEC_ID_MJPEG)
        c->color_range = AVCOL_RANGE_JPEG;

    picture_ = allocPicture(AV_PIX_FMT_YUV420P, c->width, c->height);
    // The chroma planes are set to neutral 128 once and never written again, since drawing touches
    // only luma; (height+1)/2 rows cover odd heights, e.g. 481 lines give 241 chroma rows.
    for (int plane = 1; plane < 3; ++plane)
        std::memset(picture_->data[plane], 128,
                    static_cast<size_t>(picture_->linesize[plane]) * ((c->height + 1) / 2));
    if (c->pix_fmt != AV_PIX_FMT_YUV420P) {
        converted_ = allocPicture(c->pix_fmt, c->width, c->height);
        // Input and output sizes are equal, so the scaler only converts the format; point sampling
        // keeps cell edges from being filtered into their neighbours.
        scaler_ = sws_getContext(c->width, c->height, AV_PIX_FMT_YUV420P, c->width, c->height,
                                 c->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler_)
            throw MediaError(std::string("no conversion to ") + av_get_pix_fmt_name(c->pix_fmt));
    }
}

void VideoTrack::open() {
    AVDictionary* options = nullptr;
    if (encoder_.codec()->id == AV_CODEC_ID_H264)
        av_dict_set(&options, "preset", "ultrafast", 0);
    // Only the MPEG-2 branch of setUpEncoder sets the closed-group flag; the huge scene-change
    // threshold stops the encoder from starting extra groups of its own, since every picture's
    // cells change.
    if (encoder_.context()->flags & AV_CODEC_FLAG_CLOSED_GOP)
        av_dict_set(&options, "sc_threshold", "1000000000", 0); // closed groups need this
    encoder_.open(&options);
    av_dict_free(&options);
}

AVFrame* VideoTrack::drawFrame() {
    // The encoder may still hold a reference to the previous picture's buffer; making it writable
    // first keeps this draw from overwriting a picture already sent.
    check(av_frame_make_writable(picture_), "picture buffer");
    framepattern::drawLuma(picture_->data[0], picture_->linesize[0], picture_->width,
                           picture_->height, firstIndex_ + static_cast<int>(next_));
    if (border_ > 0)
        drawBorder(picture_->data[0], picture_->linesize[0], picture_->width, picture_->height,
                   border_);
    AVFrame* frame = picture_;
    if (scaler_) {
        check(av_frame_make_writable(converted_), "picture buffer");
        sws_scale(scaler_, picture_->data, picture_->linesize, 0, picture_->height,
                  converted_->data, converted_->linesize);
        frame = converted_;
    }
    // The time base is 1/rate, so pts is simply the picture number.
    frame->pts = next_;
    frame->quality = encoder_.context()->global_quality; // the fixed quantiser is per picture
    return frame;
}

// The interleaving loop calls this repeatedly: the first frameCount_ calls send one picture each,
// and the next sends the flush and sets flushed_ so finished() turns true; with frameCount_ 0 the
// first call already flushes.
void VideoTrack::encodeNext() {
    if (next_ < frameCount_) {
        encoder_.send(drawFrame());
        ++next_;
        return;
    }
    encoder_.send(nullptr);
    flushed_ = true;
}
