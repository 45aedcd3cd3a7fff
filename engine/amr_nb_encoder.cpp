/*
 * Wraps the opencore AMR-NB encoder state. open creates that state once, on its first call, and
 * picks a mode from a bit rate. encode codes one frame at that mode. The destructor releases the
 * state.
 */
#include "engine/amr_nb_encoder.h"

#include <array>
#include <cstdlib>

#include <opencore-amrnb/interf_enc.h>

namespace engine {

namespace {

// Bit rates of the modes MR475 .. MR122, in the library's order.
constexpr std::array<int, 8> kModeBitRates = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};

// Only a strictly smaller distance replaces `best`, so a tie keeps the lower mode: 4950 is 200
// from both 4750 and 5150 and gives mode 0. Rates above 12200 give mode 7, and rates below 4750
// give mode 0.
int nearest_mode(int64_t bit_rate) {
    int best = 0;
    for (int mode = 1; mode < static_cast<int>(kModeBitRates.size()); mode++) {
        if (std::llabs(kModeBitRates[mode] - bit_rate) < std::llabs(kModeBitRates[best] - bit_rate))
            best = mode;
    }
    return best;
}

} // namespace

AmrNbEncoder::~AmrNbEncoder() {
    if (state_)
        Encoder_Interface_exit(state_);
}

bool AmrNbEncoder::open(int64_t bit_rate) {
    if (!state_)
        state_ = Encoder_Interface_init(0); // no discontinuous transmission
    mode_ = nearest_mode(bit_rate);
    return state_ != nullptr;
}

int AmrNbEncoder::encode(const int16_t* samples, uint8_t* out) {
    if (!state_)
        return -1;
    return Encoder_Interface_Encode(state_, static_cast<Mode>(mode_), samples, out, 0);
}

int AmrNbEncoder::mode_bit_rate() const {
    return kModeBitRates[mode_];
}

} // namespace engine
