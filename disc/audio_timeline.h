// Decoded sound of a title laid on a timeline of 48 kHz stereo sample frames, so that sound
// can be taken for any span of pictures: gaps read as silence, overlaps are dropped, and small
// jitter of the decoders' time stamps is absorbed by joining blocks end to end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CAudioTimeline {
public:
    static constexpr int kSampleRate = 48000;
    // The most sound held beyond the last frame taken: far more than decoding reads ahead.
    static constexpr int64_t kMaxHeldFrames = int64_t{30} * kSampleRate;

    // Empties the timeline; sound before `firstFrame` is dropped from now on.
    void Reset(int64_t firstFrame);

    // Puts `count` interleaved stereo frames that start at frame `at`; what would lie more
    // than kMaxHeldFrames beyond the first frame held is dropped.
    void Put(int64_t at, const int16_t* samples, int count);

    // The frame after the last one put.
    int64_t End() const { return m_first + static_cast<int64_t>((m_samples.size() - m_head) / 2); }

    // Copies `count` frames starting at `from` into `out` (silence where nothing was put) and
    // forgets everything before `from + count`.
    void Take(int64_t from, int count, int16_t* out);

private:
    int64_t m_first = 0;            // the frame held at m_samples[m_head]
    size_t m_head = 0;              // samples before it are spent; dropped in bulk
    std::vector<int16_t> m_samples; // interleaved stereo
};
