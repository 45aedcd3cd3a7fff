/*
 * Measures an audio stream's pitch and level: DecodedStream decodes the chosen stream frame by
 * frame, firstChannelSample turns each first-channel sample into a value from -1 to 1, and
 * CrossingCounter gathers zero crossings and the sum of squares over the requested window.
 */
#include "tests/support/decoded_stream.h"
#include "tests/support/media_probe.h"

#include <cmath>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace testsupport {

namespace {

// Sample `i` of the first channel as -1 .. 1.
double firstChannelSample(const AVFrame* frame, int i) {
    auto format = static_cast<AVSampleFormat>(frame->format);
    // Planar frames keep the first channel alone in plane 0; packed frames interleave, so its
    // samples lie one channel count apart.
    int step = av_sample_fmt_is_planar(format) ? 1 : frame->ch_layout.nb_channels;
    const uint8_t* data = frame->extended_data[0];
    // Mapping planar formats to their packed twins lets one switch serve both layouts; any other
    // format reads as 0.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        // Unsigned 8-bit samples centre on 128, so 192 gives 0.5.
        return (data[i * step] - 128) / 128.0;
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const int16_t*>(data)[i * step] / 32768.0;
    case AV_SAMPLE_FMT_S32:
        return reinterpret_cast<const int32_t*>(data)[i * step] / 2147483648.0;
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(data)[i * step];
    case AV_SAMPLE_FMT_DBL:
        return reinterpret_cast<const double*>(data)[i * step];
    default:
        return 0;
    }
}

// Counts upward zero crossings with a little hysteresis, timing the first and the last one
// to a fraction of a sample, so the frequency is exact for a clean tone.
class CrossingCounter {
public:
    void add(double value) {
        // Only a dip below -0.01 re-arms counting, so noise around zero after a crossing is not
        // counted again.
        if (value < -kHysteresis)
            armed_ = true;
        if (armed_ && previous_ <= 0 && value > 0) {
            // Interpolates between the two samples: previous -0.2 at sample 9 and value 0.6 at
            // sample 10 put the crossing at 9 + 0.2/0.8 = 9.25.
            double at = static_cast<double>(position_ - 1) + previous_ / (previous_ - value);
            if (crossings_ == 0)
                first_ = at;
            last_ = at;
            ++crossings_;
            armed_ = false;
        }
        sumSquares_ += value * value;
        previous_ = value;
        ++position_;
    }

    double frequency(int sampleRate) const {
        if (crossings_ < 2 || last_ <= first_)
            return 0;
        // Whole periods over the span between first and last crossing: a 1 kHz tone at 48000 Hz
        // crosses every 48 samples, so 999 periods over 47952 samples give 1000 Hz.
        return (crossings_ - 1) * sampleRate / (last_ - first_);
    }
    double rms() const { return position_ ? std::sqrt(sumSquares_ / position_) : 0; }
    int64_t samples() const { return position_; }

private:
    static constexpr double kHysteresis = 0.01;
    double previous_ = 0;
    bool armed_ = false;
    int64_t position_ = 0;
    int64_t crossings_ = 0;
    double first_ = 0;
    double last_ = 0;
    double sumSquares_ = 0;
};

} // namespace

ToneReading estimateTone(const std::string& path, int audioOrdinal, double fromSeconds,
                         double lengthSeconds) {
    ToneReading reading;
    DecodedStream audio;
    if (!audio.open(path, AVMEDIA_TYPE_AUDIO, audioOrdinal, reading.error))
        return reading;
    reading.sampleRate = audio.decoder()->sample_rate;
    // At 48000 Hz, fromSeconds 0.5 and lengthSeconds 1 skip 24000 samples and keep the next 48000.
    const int64_t skip = std::llround(fromSeconds * reading.sampleRate);
    const int64_t wanted = std::llround(lengthSeconds * reading.sampleRate);
    int64_t seen = 0;
    CrossingCounter counter;
    bool read = audio.forEachFrame(
        [&](const AVFrame* frame) {
            for (int i = 0; i < frame->nb_samples && counter.samples() < wanted; ++i, ++seen)
                if (seen >= skip)
                    counter.add(firstChannelSample(frame, i));
            // Returns false once the window is full.
            return counter.samples() < wanted;
        },
        reading.error);
    if (!read)
        return reading;
    // With wanted 48000, at least 24000 samples must have been read.
    if (counter.samples() < wanted / 2) {
        reading.error = path + ": the stream ends before the window";
        return reading;
    }
    reading.frequency = counter.frequency(reading.sampleRate);
    reading.rms = counter.rms();
    reading.ok = true;
    return reading;
}

} // namespace testsupport
