/*
 * Opens silence as an ordinary input. A single SilentSource is prepared with a rate, a channel
 * count and a length, registered under a fixed name while open_input_file runs, and then
 * unregistered. It yields zeroed 16-bit PCM packets of up to 1024 samples, timestamped in samples,
 * until the length is reached. inputs_duration gives a length from the inputs already open.
 */
#include "engine/silent_source.h"

#include "engine/call_state.h"
#include "engine/engine_source.h"
#include "engine/input_file.h"
#include "engine/input_open.h"
#include "engine/settings.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine {

namespace {

// The name the silence is opened under; no file is ever read by it.
constexpr const char* kSilenceName = "silence:";
constexpr int kPacketSamples = 1024;

class SilentSource : public EngineSource {
public:
    // A non-positive rate or channel count falls back to 44100 Hz mono, and the duration is
    // converted from microseconds to samples. For example, 2500000 µs at 48000 Hz is 120000
    // samples.
    void prepare(int sample_rate, int channels, int64_t duration) {
        m_rate = sample_rate > 0 ? sample_rate : 44100;
        m_channels = channels > 0 ? channels : 1;
        m_end = av_rescale(duration, m_rate, AV_TIME_BASE);
    }

    int open(AVFormatContext* context) override {
        AVStream* stream = avformat_new_stream(context, nullptr);
        if (!stream)
            return AVERROR(ENOMEM);
        AVCodecParameters* par = stream->codecpar;
        par->codec_type = AVMEDIA_TYPE_AUDIO;
        par->codec_id = AV_CODEC_ID_PCM_S16LE;
        par->format = AV_SAMPLE_FMT_S16;
        par->sample_rate = m_rate;
        av_channel_layout_default(&par->ch_layout, m_channels);
        par->bits_per_coded_sample = 16;
        par->block_align = 2 * m_channels;
        stream->time_base = AVRational{1, m_rate};
        stream->start_time = 0;
        m_next = 0;
        return 0;
    }

    int read_packet(AVPacket* packet) override {
        if (m_next >= m_end)
            return AVERROR_EOF;
        // The last packet holds only what remains. For 120000 samples that is 117 full packets and
        // then one of 192.
        int samples = static_cast<int>(std::min<int64_t>(kPacketSamples, m_end - m_next));
        int result = av_new_packet(packet, samples * 2 * m_channels);
        if (result < 0)
            return result;
        memset(packet->data, 0, static_cast<size_t>(packet->size));
        packet->stream_index = 0;
        // The stream time base is one sample, so the sample count serves as the timestamp.
        packet->pts = packet->dts = m_next;
        packet->duration = samples;
        m_next += samples;
        return 0;
    }

    int seek(int64_t microseconds) override {
        // Not clamped: a position past the end makes the next read return end of file.
        m_next = av_rescale(microseconds, m_rate, AV_TIME_BASE);
        return 0;
    }

private:
    int m_rate = 44100;
    int m_channels = 1;
    int64_t m_next = 0;
    int64_t m_end = 0;
};

SilentSource& silent_source() {
    static SilentSource source;
    return source;
}

} // namespace

int64_t inputs_duration() {
    int64_t longest = 0;
    for (const auto& input : call_state().inputs) {
        const AVFormatContext* context = input->context;
        if (!context || context->duration <= 0)
            continue;
        // An input ends at its duration plus its start (0 when unknown) plus its timestamp offset;
        // inputs without a positive duration are skipped.
        int64_t start = context->start_time != AV_NOPTS_VALUE ? context->start_time : 0;
        longest = std::max(longest, context->duration + start + input->ts_offset);
    }
    return longest;
}

bool open_silent_input(int sample_rate, int channels, int64_t duration) {
    // A full copy of the settings, restored afterwards so that opening this input leaves them as
    // they were.
    const Settings saved = settings();
    silent_source().prepare(sample_rate, channels, duration);
    register_source(kSilenceName, &silent_source());
    size_t before = call_state().inputs.size();
    settings().verbose = -1; // nothing of it to describe
    open_input_file(kSilenceName);
    register_source(kSilenceName, nullptr);
    settings() = saved;
    // Success is judged only by whether the input list grew.
    return call_state().inputs.size() > before;
}

} // namespace engine
