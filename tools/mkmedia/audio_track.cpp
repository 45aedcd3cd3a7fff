/*
 * Encodes one audio stream of the test clip as a sine tone, one frame per call, through an
 * EncodedStream that owns the encoder and its muxer stream. The constructor checks and sets the
 * sample rate, format, layout and bitrate, and tags the stream's language. open() then opens the
 * encoder and allocates one frame that every call reuses. Each encodeNext() fills that frame from
 * next_, the count of samples already sent, and once every sample has gone it sends nullptr to
 * drain the encoder and sets flushed_. The calls must come in the order constructor, open, then
 * encodeNext.
 */
#include "tools/mkmedia/audio_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace {

// Half of full scale: in S16 the peak becomes lround(0.5 * 32767) = 16384.
constexpr double kAmplitude = 0.5;

// Takes the encoder's first listed format, or S16 when the encoder lists none.
AVSampleFormat encoderSampleFormat(const AVCodec* codec) {
    return codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// The supported-rate list ends with 0. An encoder that lists no rates is taken to accept any rate.
void checkSampleRate(const AVCodec* codec, int rate) {
    if (!codec->supported_samplerates)
        return;
    for (const int* r = codec->supported_samplerates; *r; ++r)
        if (*r == rate)
            return;
    throw MediaError(std::string(codec->name) + " cannot encode at " + std::to_string(rate) +
                     " Hz");
}

// Stores `value` (-1 .. 1) as sample `i` of channel `ch`.
void storeSample(AVFrame* frame, int ch, int i, double value) {
    // Planar formats keep one plane per channel, so sample i sits at slot i. Packed formats
    // interleave the channels: in stereo, sample 3 of channel 1 is slot 3 * 2 + 1 = 7 of plane 0.
    // av_get_packed_sample_fmt lets one switch serve both layouts.
    auto format = static_cast<AVSampleFormat>(frame->format);
    int channels = frame->ch_layout.nb_channels;
    bool planar = av_sample_fmt_is_planar(format);
    int slot = planar ? i : i * channels + ch;
    uint8_t* base = frame->extended_data[planar ? ch : 0];
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        reinterpret_cast<int16_t*>(base)[slot] = static_cast<int16_t>(std::lround(value * 32767));
        break;
    case AV_SAMPLE_FMT_S32:
        reinterpret_cast<int32_t*>(base)[slot] =
            static_cast<int32_t>(std::lround(value * 2147483647.0));
        break;
    case AV_SAMPLE_FMT_FLT:
        reinterpret_cast<float*>(base)[slot] = static_cast<float>(value);
        break;
    case AV_SAMPLE_FMT_DBL:
        reinterpret_cast<double*>(base)[slot] = value;
        break;
    default:
        throw MediaError("unsupported sample format");
    }
}

} // namespace

// Track counts time in samples of 1 / sampleRate s. For example, 2 s at 44100 Hz gives
// sampleCount_ = 88200.
AudioTrack::AudioTrack(AVFormatContext* muxer, const std::string& encoderName,
                       const ClipOptions& options, int streamNumber, double startSeconds)
    : Track(startSeconds, 1.0 / options.sampleRate),
      encoder_(muxer, encoderName.c_str(), startSeconds), toneHz_(options.toneOf(streamNumber)),
      sampleCount_(std::llround(options.duration * options.sampleRate)) {
    setUpEncoder(options);
    // Only streams with an entry in --languages get a language tag.
    if (streamNumber < static_cast<int>(options.languages.size()))
        av_dict_set(&encoder_.stream()->metadata, "language",
                    options.languages[streamNumber].c_str(), 0);
}

AudioTrack::~AudioTrack() {
    av_frame_free(&frame_);
}

// Must run before encoder_.open(), which fixes these parameters.
void AudioTrack::setUpEncoder(const ClipOptions& options) {
    AVCodecContext* c = encoder_.context();
    checkSampleRate(encoder_.codec(), options.sampleRate);
    c->sample_rate = options.sampleRate;
    c->time_base = AVRational{1, options.sampleRate};
    c->sample_fmt = encoderSampleFormat(encoder_.codec());
    av_channel_layout_default(&c->ch_layout, options.channels);
    if (options.audioBitrate > 0)
        c->bit_rate = options.audioBitrate;
}

// The frame holds the encoder's frame_size samples, or 1024 for encoders that report 0 and so
// accept any count.
void AudioTrack::open() {
    encoder_.open();
    AVCodecContext* c = encoder_.context();
    frame_ = av_frame_alloc();
    if (!frame_)
        throw MediaError("out of memory");
    frame_->format = c->sample_fmt;
    frame_->sample_rate = c->sample_rate;
    check(av_channel_layout_copy(&frame_->ch_layout, &c->ch_layout), "channel layout");
    frame_->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
    check(av_frame_get_buffer(frame_, 0), "sample buffer");
}

void AudioTrack::fillTone(int samples) {
    // The phase advances per sample: 440 Hz at 44100 Hz gives 2π·440/44100 ≈ 0.0627 rad. Because
    // it uses the absolute index next_ + i, the tone stays continuous across frames.
    const double step = 2 * std::numbers::pi * toneHz_ / frame_->sample_rate;
    for (int i = 0; i < samples; ++i) {
        double value = kAmplitude * std::sin(step * static_cast<double>(next_ + i));
        for (int ch = 0; ch < frame_->ch_layout.nb_channels; ++ch)
            storeSample(frame_, ch, i, value);
    }
}

void AudioTrack::encodeNext() {
    // Every sample has been sent, so the encoder is drained. Its last packets are written and the
    // track is marked flushed.
    if (next_ >= sampleCount_) {
        encoder_.send(nullptr);
        flushed_ = true;
        return;
    }
    // The encoder may still hold a reference to the buffer from the previous send, so it is made
    // writable before being overwritten.
    check(av_frame_make_writable(frame_), "sample buffer");
    int frameSize = encoder_.context()->frame_size > 0 ? encoder_.context()->frame_size : 1024;
    bool shortLast = encoder_.codec()->capabilities &
                     (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
    // With mp2's 1152-sample frames and 88200 samples, 76 full frames carry 87552 samples and the
    // last carries 648.
    int samples = static_cast<int>(std::min<int64_t>(frameSize, sampleCount_ - next_));
    // Fixed-size encoders get a whole last frame, the rest of it silent.
    frame_->nb_samples = shortLast || encoder_.context()->frame_size == 0 ? samples : frameSize;
    fillTone(samples);
    for (int i = samples; i < frame_->nb_samples; ++i)
        for (int ch = 0; ch < frame_->ch_layout.nb_channels; ++ch)
            storeSample(frame_, ch, i, 0);
    // pts counts samples, which matches the encoder's time base of 1 / sampleRate.
    frame_->pts = next_;
    encoder_.send(frame_);
    // Only real samples advance next_, so the silent padding does not count towards sampleCount_.
    next_ += samples;
}
