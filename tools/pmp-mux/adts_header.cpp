/*
 * Builds the 7-byte ADTS header that raw AAC frames need. configOf takes the object type, rate
 * index and channel configuration from the stream's AudioSpecificConfig in extradata, or from its
 * sample rate and channel count. appendAdtsHeader packs those fields and the frame length into the
 * header's bit fields.
 */
#include "tools/pmp-mux/adts_header.h"

namespace {

struct AacConfig {
    int objectType = 2; // AAC LC
    int rateIndex = 4;  // 44100 Hz
    int channelConfig = 2;
};

// Position in the ADTS sample-rate table; a rate not listed falls back to index 4, 44100 Hz.
int rateIndexOf(int sampleRate) {
    static const int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                 22050, 16000, 12000, 11025, 8000,  7350};
    for (int i = 0; i < 13; ++i)
        if (kRates[i] == sampleRate)
            return i;
    return 4;
}

AacConfig configOf(const AVCodecParameters& codec) {
    AacConfig config;
    if (codec.extradata_size >= 2) {
        const uint8_t* asc = codec.extradata;
        // Five bits of object type, four of rate index, then four of channel configuration; bytes
        // 0x12 0x10 give type 2, index 4 and 2 channels.
        config.objectType = asc[0] >> 3;
        config.rateIndex = ((asc[0] & 7) << 1) | (asc[1] >> 7);
        config.channelConfig = (asc[1] >> 3) & 15;
    } else {
        config.rateIndex = rateIndexOf(codec.sample_rate);
        config.channelConfig = codec.ch_layout.nb_channels;
    }
    // ADTS has two bits for the profile: LC, Main, SSR and LTP only.
    if (config.objectType < 1 || config.objectType > 4)
        config.objectType = 2;
    return config;
}

} // namespace

bool isAdtsFrame(const uint8_t* bytes, int size) {
    return size >= 7 && bytes[0] == 0xFF && (bytes[1] & 0xF0) == 0xF0;
}

void appendAdtsHeader(const AVCodecParameters& codec, int payloadSize, std::vector<uint8_t>& out) {
    AacConfig config = configOf(codec);
    // The length counts the 7 header bytes and is split over 13 bits: 2 in byte 3, 8 in byte 4 and
    // 3 in byte 5. The 0x1F and 0xFC bits mark buffer fullness as all ones and one raw data block.
    int length = payloadSize + 7;
    uint8_t header[7] = {
        0xFF,
        0xF1, // MPEG-4, no CRC
        static_cast<uint8_t>(((config.objectType - 1) << 6) | (config.rateIndex << 2) |
                             ((config.channelConfig >> 2) & 1)),
        static_cast<uint8_t>(((config.channelConfig & 3) << 6) | ((length >> 11) & 3)),
        static_cast<uint8_t>((length >> 3) & 0xFF),
        static_cast<uint8_t>(((length & 7) << 5) | 0x1F),
        0xFC,
    };
    out.insert(out.end(), header, header + 7);
}
