/*
 * Turns blocks of 16-bit interleaved input sound into encoded frames. do_audio_out first lets
 * synchronise insert silence, drop samples or set resampler compensation. It then resamples, trims
 * the samples to the recording time and either queues them in the stream's FIFO, to be cut into
 * encoder-sized frames, or encodes them in chunks of audio_frame's size. sync_opts counts the
 * samples handed to the encoder; together with the FIFO fill it gives the stream's position. Three
 * static buffers are reused from call to call, and flush_audio_fifo encodes the FIFO's remainder
 * at the end.
 */
#include "engine/audio_output.h"

#include "engine/amr_nb_output.h"
#include "engine/encoder_feed.h"
#include "engine/messages.h"
#include "engine/settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

namespace engine {

namespace {

constexpr int kResampleBufferBytes = 262144;
constexpr int kMaxSilenceBlockBytes = 131072;

// Buffers kept from call to call.
std::vector<uint8_t>& resample_buffer() {
    static std::vector<uint8_t> buffer(kResampleBufferBytes);
    return buffer;
}
std::vector<uint8_t>& silence_buffer() {
    static std::vector<uint8_t> buffer;
    return buffer;
}
std::vector<uint8_t>& frame_staging() {
    static std::vector<uint8_t> buffer;
    return buffer;
}

int output_channels(const OutputStream& ost) {
    return ost.encoder->ch_layout.nb_channels;
}

// Silence in front of late audio, samples dropped from early audio, or drift compensation.
void synchronise(OutputStream& ost, InputStream& ist, uint8_t*& block, int& size) {
    const Settings& s = settings();
    int out_rate = ost.encoder->sample_rate;
    int fifo_samples = av_audio_fifo_size(ost.audio_fifo);
    if (s.audio_sync_method == 0) {
        // With sync method 0 no samples change; sync_opts is only rebased to the input position
        // minus what waits in the FIFO. For example, 2.0 s at 48000 Hz with 1024 samples queued
        // gives 94976.
        ost.sync_opts = std::lroundf(static_cast<float>(ost.sync_ipts * out_rate)) - fifo_samples;
        return;
    }
    int in_channels = ist.last_channels;
    int frame_bytes = 2 * in_channels;
    // delta is in output samples and is positive when the output lags. byte_delta turns it into
    // input bytes at the input rate: delta 480 with 48000 out, 44100 in and stereo gives 441
    // samples, which is 1764 bytes.
    double delta = ost.sync_ipts * out_rate - static_cast<double>(ost.sync_opts) - fifo_samples;
    int64_t byte_delta =
        static_cast<int64_t>(delta * ist.last_sample_rate / out_rate) * frame_bytes;
    // Gaps of up to 50 samples either way are left alone.
    if (std::fabs(delta) <= 50)
        return;
    // At the start, early audio is cut from the front of the block. is_start stays set when the
    // whole block was dropped, so the next block is trimmed too.
    if (ist.is_start && byte_delta < 0) {
        int drop = static_cast<int>(std::min<int64_t>(-byte_delta, size));
        block += drop;
        size -= drop;
        if (s.verbose > 2)
            message("discarding %d audio samples\n", static_cast<int>(-delta));
        if (size > 0)
            ist.is_start = 0;
        return;
    }
    if (ist.is_start) {
        int64_t silence = byte_delta;
        // Silence plus the block is capped at kMaxSilenceBlockBytes, rounded down to whole sample
        // frames. is_start then stays set, so the next block's delta again adds silence for the
        // gap still left.
        if (silence + size > kMaxSilenceBlockBytes)
            silence = std::max(0, kMaxSilenceBlockBytes - size) / frame_bytes * frame_bytes;
        else
            ist.is_start = 0;
        if (s.verbose > 2)
            message("adding %d audio samples of silence\n", static_cast<int>(delta));
        std::vector<uint8_t>& buffer = silence_buffer();
        buffer.resize(static_cast<size_t>(silence + size));
        std::fill(buffer.begin(), buffer.begin() + silence, 0);
        memcpy(buffer.data() + silence, block, static_cast<size_t>(size));
        block = buffer.data();
        size = static_cast<int>(silence + size);
        return;
    }
    // After the start, drift is corrected only through the resampler, by at most audio_sync_method
    // samples spread over out_rate samples.
    if (s.audio_sync_method > 1 && ost.audio_resampler) {
        int limit = s.audio_sync_method;
        int compensation = std::clamp(static_cast<int>(delta), -limit, limit);
        swr_set_compensation(ost.audio_resampler, compensation, out_rate);
        if (s.verbose > 2)
            message("compensating audio timestamp drift:%f compensation:%d in:%d\n", delta,
                    compensation, out_rate);
    }
}

// Fills `frame` with `samples` 16-bit interleaved samples in the encoder's format.
void fill_encoder_frame(OutputStream& ost, AVFrame* frame, const uint8_t* samples, int count) {
    av_frame_make_writable(frame);
    frame->nb_samples = count;
    // A converter turns the 16-bit interleaved samples into the encoder's sample format; without
    // one the bytes are copied unchanged.
    if (ost.encoder_converter) {
        const uint8_t* in[1] = {samples};
        swr_convert(ost.encoder_converter, frame->extended_data, count, in, count);
    } else {
        memcpy(frame->data[0], samples, static_cast<size_t>(count) * 2 * output_channels(ost));
    }
}

void encode_frame(Conversion& c, OutputStream& ost, const uint8_t* samples, int count) {
    // AMR-NB streams bypass the library encoder but advance sync_opts and frame_number the same
    // way.
    if (ost.amr_nb) {
        conversion_totals().audio_size += encode_amr_nb_frame(c, ost, samples, count);
        ost.sync_opts += count;
        ost.frame_number++;
        return;
    }
    if (AVFrame* frame = audio_frame_to_fill(ost)) {
        fill_encoder_frame(ost, frame, samples, count);
        frame->pts = ost.sync_opts;
        encode_and_write(c, ost, frame);
    }
    // The position advances whether or not a frame was available to fill, so it stays equal to the
    // samples consumed.
    ost.sync_opts += count;
    ost.frame_number++;
}

void encode_from_fifo(Conversion& c, OutputStream& ost, int frame_size) {
    std::vector<uint8_t>& staging = frame_staging();
    staging.resize(static_cast<size_t>(frame_size) * 2 * output_channels(ost));
    void* planes[1] = {staging.data()};
    // Only whole frames leave the FIFO; a remainder waits for more input or for flush_audio_fifo.
    while (av_audio_fifo_size(ost.audio_fifo) >= frame_size) {
        av_audio_fifo_read(ost.audio_fifo, planes, frame_size);
        encode_frame(c, ost, staging.data(), frame_size);
    }
}

// No sample beyond the recording time.
int within_recording_time(const OutputStream& ost, int samples) {
    int64_t recording_time = settings().recording_time;
    if (!recording_time)
        return samples;
    // The limit is in output samples: 10000000 µs at 44100 Hz is 441000. Accepted samples include
    // those still in the FIFO, and the result is clamped to 0..samples.
    int64_t limit = av_rescale(recording_time, ost.encoder->sample_rate, 1000000);
    int64_t accepted = ost.sync_opts + av_audio_fifo_size(ost.audio_fifo);
    return static_cast<int>(std::clamp<int64_t>(limit - accepted, 0, samples));
}

} // namespace

void do_audio_out(Conversion& c, OutputStream& ost, InputStream& ist, uint8_t* block, int size) {
    synchronise(ost, ist, block, size);
    if (size <= 0)
        return;
    int in_samples = size / (2 * ist.last_channels);
    const uint8_t* data = block;
    int samples = in_samples;
    // A stream set to resample that has no resampler drops the block.
    if (ost.audio_resample && !ost.audio_resampler)
        return;
    if (ost.audio_resample) {
        std::vector<uint8_t>& out = resample_buffer();
        int capacity = static_cast<int>(out.size()) / (2 * output_channels(ost));
        uint8_t* out_planes[1] = {out.data()};
        const uint8_t* in_planes[1] = {block};
        // Capacity is the 262144-byte buffer counted in output sample frames, for example 65536
        // for stereo. A non-positive result drops the block.
        samples = swr_convert(ost.audio_resampler, out_planes, capacity, in_planes, in_samples);
        if (samples <= 0)
            return;
        data = out.data();
    }
    samples = within_recording_time(ost, samples);
    if (samples <= 0)
        return;
    int frame_size = ost.encoder->frame_size;
    // Encoders with a fixed frame size take samples through the FIFO. Otherwise the samples go out
    // in chunks of audio_frame's nb_samples, the last chunk possibly shorter.
    if (frame_size > 1) {
        void* planes[1] = {const_cast<uint8_t*>(data)};
        av_audio_fifo_write(ost.audio_fifo, planes, samples);
        encode_from_fifo(c, ost, frame_size);
        return;
    }
    int chunk = ost.audio_frame->nb_samples;
    for (int done = 0; done < samples; done += chunk) {
        int count = std::min(chunk, samples - done);
        encode_frame(c, ost, data + static_cast<size_t>(done) * 2 * output_channels(ost), count);
    }
}

void flush_audio_fifo(Conversion& c, OutputStream& ost) {
    int left = ost.audio_fifo ? av_audio_fifo_size(ost.audio_fifo) : 0;
    // The remainder is encoded only for AMR-NB, which pads it, or for encoders that declare a
    // smaller last frame; otherwise these samples stay unencoded.
    bool small_last_frame =
        ost.amr_nb || (ost.encoder->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    if (left <= 0 || ost.encoder->frame_size <= 1 || !small_last_frame)
        return;
    std::vector<uint8_t>& staging = frame_staging();
    staging.resize(static_cast<size_t>(left) * 2 * output_channels(ost));
    void* planes[1] = {staging.data()};
    av_audio_fifo_read(ost.audio_fifo, planes, left);
    encode_frame(c, ost, staging.data(), left);
}

} // namespace engine
