// AMR-NB speech coding over libopencore-amrnb: the media library here decodes AMR-NB but
// has no encoder for it.
#pragma once

#include <cstdint>

namespace engine {

class AmrNbEncoder {
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kFrameSamples = 160; // 20 ms, one frame per packet
    static constexpr int kMaxFrameBytes = 32; // 12.2 kbit/s with its table-of-contents byte

    AmrNbEncoder() = default;
    ~AmrNbEncoder();
    AmrNbEncoder(const AmrNbEncoder&) = delete;
    AmrNbEncoder& operator=(const AmrNbEncoder&) = delete;

    // Starts coding at the mode nearest to `bit_rate` (bit/s): 4750 .. 12200; false when the
    // library cannot start.
    bool open(int64_t bit_rate);
    // Codes one frame of kFrameSamples mono samples into `out` (kMaxFrameBytes at least), in
    // the storage format 3GP files hold; returns the bytes written, or a negative number.
    int encode(const int16_t* samples, uint8_t* out);

    int mode_bit_rate() const;

private:
    void* state_ = nullptr;
    int mode_ = 0;
};

} // namespace engine
