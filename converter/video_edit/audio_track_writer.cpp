/*
 * Encodes a range of decoded sound as an audio stream of the output. Open sets up the encoder with
 * one or two channels, a supported rate and the codec's first sample format, plus a FIFO and a
 * frame of the encoder's size. Push places each decoded frame on the range's timeline, leads in
 * with silence or cuts what lies before the range, resamples it and stops taking samples at the
 * range's length. EncodeQueued feeds the encoder whole frames from the FIFO, and Finish drains the
 * resampler and pads the last frame.
 */
#include "converter/video_edit/audio_track_writer.h"

#include "converter/video_edit/library_error.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

namespace {

// Keeps the wanted rate when the codec lists no rates or lists that one; otherwise 44100 when
// listed, else the first rate. With rates {8000, 44100, 48000} and 22050 wanted, the result is
// 44100.
int SampleRateFor(const AVCodec* codec, int wanted) {
    if (!codec->supported_samplerates)
        return wanted;
    int fallback = codec->supported_samplerates[0];
    for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
        if (*rate == wanted)
            return wanted;
        if (*rate == 44100)
            fallback = 44100;
    }
    return fallback;
}

} // namespace

CAudioTrackWriter::~CAudioTrackWriter() {
    av_frame_free(&scratch_);
    av_frame_free(&frame_);
    av_audio_fifo_free(queue_);
    swr_free(&resampler_);
}

bool CAudioTrackWriter::Open(AVFormatContext* output, const char* encoder,
                             const AVCodecContext* decoder, std::string& error) {
    if (!encoder_.Create(output, encoder, AVMEDIA_TYPE_AUDIO, error))
        return false;
    const AVCodec* codec = encoder_.Codec();
    AVCodecContext* context = encoder_.Context();
    // A mono or stereo source keeps its channel count; anything with more is encoded as stereo,
    // and the resampler converts the layout.
    int channels = std::clamp(decoder->ch_layout.nb_channels, 1, 2);
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_rate = SampleRateFor(codec, decoder->sample_rate);
    context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    context->time_base = {1, context->sample_rate};
    context->bit_rate = channels * 64000;
    if (!encoder_.Open(error))
        return false;
    // An encoder that reports no fixed frame size keeps the preset frameSamples_.
    if (context->frame_size > 0)
        frameSamples_ = context->frame_size;
    queue_ = av_audio_fifo_alloc(context->sample_fmt, channels, frameSamples_);
    frame_ = av_frame_alloc();
    scratch_ = av_frame_alloc();
    if (!queue_ || !frame_ || !scratch_) {
        error = "out of memory";
        return false;
    }
    frame_->format = context->sample_fmt;
    frame_->nb_samples = frameSamples_;
    av_channel_layout_copy(&frame_->ch_layout, &context->ch_layout);
    if (av_frame_get_buffer(frame_, 0) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

// Set up from the first decoded sound, whose layout and format are sure, unlike what some
// decoders state before they decode.
bool CAudioTrackWriter::StartResampler(const AVFrame* sound, std::string& error) {
    AVChannelLayout layout;
    // Some decoders give only a channel count, so the default layout for that count is used.
    if (sound->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, sound->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&layout, &sound->ch_layout);
    AVCodecContext* context = encoder_.Context();
    int code = swr_alloc_set_opts2(
        &resampler_, &context->ch_layout, context->sample_fmt, context->sample_rate, &layout,
        static_cast<AVSampleFormat>(sound->format), sound->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (code >= 0)
        code = swr_init(resampler_);
    if (code < 0)
        error = "cannot convert the sound: " + LibraryErrorText(code);
    return code >= 0;
}

bool CAudioTrackWriter::Push(const AVFrame* sound, double seconds, double length,
                             std::string& error) {
    if (done_)
        return true;
    // Frames decoded from one packet may all carry the packet's time: a time that is missing
    // or lies before the end of the frame before means the frame follows it.
    if (!std::isnan(nextSeconds_) && (std::isnan(seconds) || seconds < nextSeconds_ - 0.01))
        seconds = nextSeconds_;
    if (!std::isnan(seconds))
        nextSeconds_ = seconds + double(sound->nb_samples) / sound->sample_rate;
    int rate = encoder_.Context()->sample_rate;
    // The range's length in output samples, e.g. 2.5 s at 44100 Hz gives 110250; taken_ is never
    // allowed past it.
    limit_ = std::llround(length * rate);
    int64_t skip = 0;
    if (!std::isnan(seconds) && !started_) {
        // The first sound of the range: cut what lies before it, or lead in with silence.
        int64_t offset = std::llround(seconds * rate);
        // The frame's end, rescaled to the output rate, at or before zero means it lies wholly
        // before the range and is dropped: at 48000 Hz, seconds -0.5 gives offset -24000, and a
        // 1024-sample frame ends at -22976.
        if (offset + sound->nb_samples * int64_t(rate) / sound->sample_rate <= 0)
            return true;
        // A frame straddling the start drops its first -offset output samples; one starting inside
        // the range is preceded by offset samples of silence, capped at the range's length.
        if (offset < 0)
            skip = -offset;
        else if (!QueueSilence(std::min(offset, limit_), error))
            return false;
    }
    if (!started_ && !StartResampler(sound, error))
        return false;
    started_ = true;
    if (!Convert(sound, skip, error))
        return false;
    if (taken_ >= limit_)
        done_ = true;
    return EncodeQueued(false, error);
}

bool CAudioTrackWriter::Finish(std::string& error) {
    if (started_ && !done_ && !Convert(nullptr, 0, error))
        return false;
    done_ = true;
    return EncodeQueued(true, error) && encoder_.Send(nullptr, error);
}

double CAudioTrackWriter::Position() const {
    return double(taken_) / encoder_.Context()->sample_rate;
}

// Resamples `sound` (nullptr drains the resampler) into the queue, dropping the first `skip`
// output samples and anything past the range.
bool CAudioTrackWriter::Convert(const AVFrame* sound, int64_t skip, std::string& error) {
    int inputSamples = sound ? sound->nb_samples : 0;
    // The most the resampler can return for this input plus what it still holds; the scratch frame
    // grows to fit it.
    int room = swr_get_out_samples(resampler_, inputSamples);
    if (room <= 0)
        return true;
    if (room > scratchSamples_ && !GrowScratch(room, error))
        return false;
    auto input = sound ? const_cast<const uint8_t**>(sound->extended_data) : nullptr;
    int converted = swr_convert(resampler_, scratch_->extended_data, room, input, inputSamples);
    if (converted < 0) {
        error = "cannot convert the sound: " + LibraryErrorText(converted);
        return false;
    }
    int64_t from = std::min<int64_t>(skip, converted);
    // What remains after the skipped head, capped at what the range still lacks: with 1024
    // converted, a skip of 100 and 500 left in the range, 500 samples are kept, starting at sample
    // 100.
    int64_t keep = std::min<int64_t>(converted - from, std::max<int64_t>(limit_ - taken_, 0));
    if (keep <= 0)
        return true;
    void* planes[AV_NUM_DATA_POINTERS] = {};
    auto format = static_cast<AVSampleFormat>(scratch_->format);
    int channels = scratch_->ch_layout.nb_channels;
    bool planar = av_sample_fmt_is_planar(format);
    // Byte step per sample: one sample per plane for planar formats, all channels' samples for
    // packed ones, so the same offset moves each plane.
    int step = av_get_bytes_per_sample(format) * (planar ? 1 : channels);
    for (int p = 0; p < (planar ? channels : 1); ++p)
        planes[p] = scratch_->extended_data[p] + from * step;
    if (av_audio_fifo_write(queue_, planes, static_cast<int>(keep)) < keep) {
        error = "out of memory";
        return false;
    }
    taken_ += keep;
    return true;
}

bool CAudioTrackWriter::GrowScratch(int samples, std::string& error) {
    av_frame_unref(scratch_);
    scratch_->format = encoder_.Context()->sample_fmt;
    scratch_->nb_samples = samples;
    if (av_channel_layout_copy(&scratch_->ch_layout, &encoder_.Context()->ch_layout) < 0 ||
        av_frame_get_buffer(scratch_, 0) < 0) {
        error = "out of memory";
        return false;
    }
    scratchSamples_ = samples;
    return true;
}

bool CAudioTrackWriter::QueueSilence(int64_t samples, std::string& error) {
    if (samples <= 0)
        return true;
    if (samples > scratchSamples_ && !GrowScratch(static_cast<int>(samples), error))
        return false;
    auto format = static_cast<AVSampleFormat>(scratch_->format);
    av_samples_set_silence(scratch_->extended_data, 0, static_cast<int>(samples),
                           scratch_->ch_layout.nb_channels, format);
    // Silence counts toward taken_, so a lead-in uses up part of the range's length.
    av_audio_fifo_write(queue_, reinterpret_cast<void**>(scratch_->extended_data),
                        static_cast<int>(samples));
    taken_ += samples;
    return true;
}

// Hands the queue to the encoder in whole frames; with `all`, the rest too, padded with
// silence to a whole frame for encoders that take no shorter one.
bool CAudioTrackWriter::EncodeQueued(bool all, std::string& error) {
    while (av_audio_fifo_size(queue_) >= frameSamples_ || (all && av_audio_fifo_size(queue_) > 0)) {
        if (av_frame_make_writable(frame_) < 0) {
            error = "out of memory";
            return false;
        }
        int samples = av_audio_fifo_read(queue_, reinterpret_cast<void**>(frame_->extended_data),
                                         frameSamples_);
        // Only with `all` can fewer than a frame be read; the rest of that frame is filled with
        // silence.
        if (samples < frameSamples_)
            av_samples_set_silence(frame_->extended_data, samples, frameSamples_ - samples,
                                   frame_->ch_layout.nb_channels,
                                   static_cast<AVSampleFormat>(frame_->format));
        // pts counts samples, matching the one-sample time base set in Open.
        frame_->pts = encoded_;
        encoded_ += frameSamples_;
        if (!encoder_.Send(frame_, error))
            return false;
    }
    return true;
}
