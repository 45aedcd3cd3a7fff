/*
 * Measures how close a ripped movie is to its source: mean luma SSIM and PSNR over every tenth
 * picture, and the stereo sound's signal-to-noise ratio once the tracks are lined up.
 * CStreamFrames decodes one stream of a file in order with FFmpeg. measurePictures walks both
 * video streams side by side, scales each sampled source picture to gray at the active-picture
 * size and compares it with that rectangle of the movie's luma. measureSound decodes both tracks
 * to 48 kHz float stereo, finds the lag and sums the errors. MeasureRipQuality runs pictures
 * before sound.
 */
#include "bench/disc/rip_quality.h"

#include "bench/disc/luma_quality.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace bench {

namespace {

constexpr int kPictureStep = 10;
constexpr int kSampleRate = 48000;
// Lags from -4096 to 4096 stereo samples are tried, each correlated over 16384 samples.
constexpr int kMaxLag = 4096;
constexpr int kLagWindow = 16384;

// The frames of the first stream of one kind in a file, decoded in order.
class CStreamFrames {
public:
    ~CStreamFrames() {
        av_packet_free(&m_packet);
        avcodec_free_context(&m_decoder);
        avformat_close_input(&m_format);
    }

    bool Open(const std::string& path, AVMediaType type) {
        if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(m_format, nullptr) < 0)
            return false;
        const AVCodec* codec = nullptr;
        // Takes the best stream of the type with its decoder; Next drops the packets of every
        // other stream.
        m_stream = av_find_best_stream(m_format, type, -1, -1, &codec, 0);
        if (m_stream < 0 || !codec)
            return false;
        m_decoder = avcodec_alloc_context3(codec);
        m_packet = av_packet_alloc();
        return m_decoder && m_packet &&
               avcodec_parameters_to_context(m_decoder, m_format->streams[m_stream]->codecpar) >=
                   0 &&
               avcodec_open2(m_decoder, codec, nullptr) >= 0;
    }

    // The next frame into `frame`; false at the end.
    bool Next(AVFrame* frame) {
        // A frame already waiting in the decoder is returned before any packet is read. At end of
        // input, a null packet drains the decoder so that its held frames come out. Once drained,
        // an empty receive ends the stream.
        for (;;) {
            if (avcodec_receive_frame(m_decoder, frame) == 0)
                return true;
            if (m_drained)
                return false;
            if (av_read_frame(m_format, m_packet) < 0) {
                avcodec_send_packet(m_decoder, nullptr);
                m_drained = true;
                continue;
            }
            if (m_packet->stream_index == m_stream)
                avcodec_send_packet(m_decoder, m_packet);
            // The packet is unreferenced whether or not it was sent, so the next read can reuse
            // it.
            av_packet_unref(m_packet);
        }
    }

private:
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    int m_stream = -1;
    bool m_drained = false;
};

struct FrameHolder {
    AVFrame* frame = av_frame_alloc();
    ~FrameHolder() { av_frame_free(&frame); }
};

bool measurePictures(const std::string& movie, const std::string& source,
                     const ActivePicture& active, RipQuality& quality) {
    CStreamFrames movieFrames, sourceFrames;
    if (!movieFrames.Open(movie, AVMEDIA_TYPE_VIDEO) ||
        !sourceFrames.Open(source, AVMEDIA_TYPE_VIDEO))
        return false;
    FrameHolder moviePicture, sourcePicture;
    // One packed gray plane of the active-picture size, reused for every scaled source picture.
    std::vector<uint8_t> scaled(static_cast<size_t>(active.width) * active.height);
    SwsContext* scaler = nullptr;
    double ssim = 0, psnr = 0;
    // Pictures are paired by decode order, and the walk ends at the shorter stream.
    for (int index = 0; movieFrames.Next(moviePicture.frame); ++index) {
        if (!sourceFrames.Next(sourcePicture.frame))
            break;
        // Only pictures 0, 10, 20 and so on are measured, but every picture is decoded so that the
        // pairing stays in step.
        if (index % kPictureStep == 0) {
            const AVFrame& in = *sourcePicture.frame;
            // The cached context is rebuilt only when the source size or format changes.
            scaler = sws_getCachedContext(
                scaler, in.width, in.height, static_cast<AVPixelFormat>(in.format), active.width,
                active.height, AV_PIX_FMT_GRAY8, SWS_LANCZOS | SWS_ACCURATE_RND, nullptr, nullptr,
                nullptr);
            if (!scaler)
                break;
            // Only plane 0 is set because GRAY8 has one plane; its stride is the active width, so
            // the rows are packed.
            uint8_t* planes[4] = {scaled.data()};
            int strides[4] = {active.width};
            sws_scale(scaler, in.data, in.linesize, 0, in.height, planes, strides);
            const AVFrame& out = *moviePicture.frame;
            // The movie's luma is read from the active rectangle's top-left corner, skipping the
            // pad bands; the reference already has the rectangle's size.
            LumaPlane picture{out.data[0] + static_cast<ptrdiff_t>(active.top) * out.linesize[0] +
                                  active.left,
                              out.linesize[0]};
            LumaPlane reference{scaled.data(), active.width};
            ssim += LumaSsim(picture, reference, active.width, active.height);
            psnr += LumaPsnr(picture, reference, active.width, active.height);
            ++quality.pictures;
        }
        av_frame_unref(moviePicture.frame);
        av_frame_unref(sourcePicture.frame);
    }
    sws_freeContext(scaler);
    // With no picture measured the measure fails rather than dividing by zero.
    if (quality.pictures == 0)
        return false;
    quality.ssim = ssim / quality.pictures;
    quality.psnr = psnr / quality.pictures;
    return true;
}

// The first audio track of `path` as interleaved 48 kHz stereo samples.
std::vector<float> decodedSound(const std::string& path) {
    std::vector<float> samples;
    CStreamFrames frames;
    if (!frames.Open(path, AVMEDIA_TYPE_AUDIO))
        return samples;
    FrameHolder decoded;
    SwrContext* resampler = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    std::vector<float> block;
    while (frames.Next(decoded.frame)) {
        AVFrame& in = *decoded.frame;
        // The resampler is set up once, from the first frame's layout, format and rate, and reused
        // for the rest.
        if (!resampler &&
            (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate, &in.ch_layout,
                                 static_cast<AVSampleFormat>(in.format), in.sample_rate, 0,
                                 nullptr) < 0 ||
             swr_init(resampler) < 0))
            break;
        // Room for the most samples the resampler may return for this frame, times two for
        // interleaved stereo.
        block.resize(static_cast<size_t>(swr_get_out_samples(resampler, in.nb_samples)) * 2);
        auto* out = reinterpret_cast<uint8_t*>(block.data());
        // swr_convert counts samples per channel, so count * 2 floats are kept.
        int count = swr_convert(resampler, &out, static_cast<int>(block.size() / 2),
                                const_cast<const uint8_t**>(in.extended_data), in.nb_samples);
        if (count > 0)
            samples.insert(samples.end(), block.begin(), block.begin() + count * 2);
        av_frame_unref(decoded.frame);
    }
    swr_free(&resampler);
    return samples;
}

// The lag of `movie` behind `source` (in stereo samples) that correlates them best. The
// engine does not resample the disc's 48 kHz sound, so the lag is a whole number of samples
// (of a tone, any whole number of its periods).
int soundLag(const std::vector<float>& movie, const std::vector<float>& source) {
    // The window starts one second plus the largest lag in, so every movie index i + lag is at
    // least one second. measureSound makes sure enough samples follow.
    size_t start = kSampleRate + kMaxLag;
    int best = 0;
    double bestCorrelation = -1e300;
    for (int lag = -kMaxLag; lag <= kMaxLag; ++lag) {
        double correlation = 0;
        for (size_t i = start; i < start + kLagWindow; ++i)
            correlation += source[2 * i] * movie[2 * (i + lag)];
        // A strict comparison keeps the most negative lag among equal correlations.
        if (correlation > bestCorrelation) {
            bestCorrelation = correlation;
            best = lag;
        }
    }
    return best;
}

bool measureSound(const std::string& movie, const std::string& source, RipQuality& quality) {
    std::vector<float> out = decodedSound(movie), in = decodedSound(source);
    size_t frames = std::min(out.size(), in.size()) / 2;
    // 3 × 48000 + 2 × 4096 + 16384 = 168576 stereo samples, about 3.5 s, are needed for the lag
    // search and a measured stretch.
    if (frames < 3 * kSampleRate + 2 * kMaxLag + kLagWindow)
        return false;
    quality.soundLag = soundLag(out, in);
    double signal = 0, noise = 0;
    // A second plus the largest lag is left out at each end, so i + lag stays inside the movie's
    // samples for any lag found.
    for (size_t i = kSampleRate + kMaxLag; i + kSampleRate + kMaxLag < frames; ++i) {
        for (size_t c = 0; c < 2; ++c) {
            double s = in[2 * i + c];
            double d = s - out[2 * (i + quality.soundLag) + c];
            signal += s * s;
            noise += d * d;
        }
    }
    // With noise at a hundredth of the signal's power this gives 20 dB; equal tracks give 100 dB.
    quality.soundSnr = noise > 0 ? 10 * std::log10(signal / noise) : 100.0;
    // A silent source fails the measure even though a ratio was set.
    return signal > 0;
}

} // namespace

RipQuality MeasureRipQuality(const std::string& movie, const std::string& source,
                             const ActivePicture& active) {
    RipQuality quality;
    // Short-circuit order: an empty active picture skips both measures, and sound is measured only
    // after pictures succeed. Otherwise ok stays false, and any figures already set remain.
    quality.ok = active.width > 0 && active.height > 0 &&
                 measurePictures(movie, source, active, quality) &&
                 measureSound(movie, source, quality);
    return quality;
}

} // namespace bench
