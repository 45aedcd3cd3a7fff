#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/codec_par.h>
}

// True when `bytes` start with an ADTS header (the sync word 0xFFF).
bool isAdtsFrame(const uint8_t* bytes, int size);

// Appends the 7-byte ADTS header of one raw AAC frame of `payloadSize` bytes, taking object
// type, sample rate and channels from the stream's configuration (or its parameters when it
// carries none).
void appendAdtsHeader(const AVCodecParameters& codec, int payloadSize, std::vector<uint8_t>& out);
