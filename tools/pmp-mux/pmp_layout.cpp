/*
 * Holds the arithmetic and byte writing of the PMP format. audioFramesPerPacket spreads the audio
 * frames over the video packets, and packetHeadSize gives the fixed part of each packet.
 * PmpFileWriter writes the header and little-endian fields, noting a failed write instead of
 * stopping.
 */
#include "tools/pmp-mux/pmp_layout.h"

#include <algorithm>

std::vector<int> audioFramesPerPacket(const PmpHeader& header, uint32_t audioFrames) {
    std::vector<int> counts(header.videoFrames);
    // Audio frames that start before the end of picture i: ceil((i + 1) * picture / frame).
    const int64_t numerator = int64_t(header.timeBaseNum) * header.sampleRate;
    const int64_t denominator = int64_t(header.timeBaseDen) * header.samplesPerAudioFrame;
    int64_t sent = 0;
    for (uint32_t i = 0; i < header.videoFrames; ++i) {
        // With 1/25 s pictures, 44100 Hz and 1152-sample frames, numerator 44100 and denominator
        // 28800: i=0 gives ceil(1.53) = 2 due, i=1 gives ceil(3.06) = 4 due, so each of the first
        // two packets takes 2.
        int64_t due = ((i + 1) * numerator + denominator - 1) / denominator;
        int64_t packetsAfter = header.videoFrames - 1 - i;
        // This leaves at least one real frame for each later packet; with 5 audio frames and 4
        // pictures, packet 0 may take at most 5-0-3 = 2. Once the audio is used up the lower bound
        // 1 lets each packet still take one frame.
        int64_t most =
            std::clamp<int64_t>(audioFrames - sent - packetsAfter, 1, kPmpMostAudioFramesPerPacket);
        int64_t count = std::clamp<int64_t>(due - sent, 1, most);
        counts[i] = static_cast<int>(count);
        sent += count;
    }
    return counts;
}

uint32_t packetHeadSize(int audioFrames) {
    // 2 audio frames give 1 + 4 + 4 + 4*3 = 21 bytes: the count, the two offsets, the video size
    // and the two audio sizes.
    return 1 + 4 + 4 + 4 * (1 + audioFrames);
}

void PmpFileWriter::put8(uint8_t value) {
    putBytes(&value, 1);
}

void PmpFileWriter::put32(uint32_t value) {
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
    putBytes(bytes, 4);
}

void PmpFileWriter::putBytes(const uint8_t* bytes, size_t size) {
    // failed_ is never cleared, so a single check after all writes catches any earlier failure.
    if (size > 0 && std::fwrite(bytes, 1, size, file_) != size)
        failed_ = true;
}

// The field order is the file's fixed layout: magic, version, then twelve 4-byte fields, 56 bytes
// in all.
void PmpFileWriter::putHeader(const PmpHeader& header) {
    putBytes(reinterpret_cast<const uint8_t*>("pmpm"), 4);
    put32(1); // version
    put32(header.videoFormat);
    put32(header.videoFrames);
    put32(header.width);
    put32(header.height);
    put32(header.timeBaseNum);
    put32(header.timeBaseDen);
    put32(header.audioFormat);
    put32(header.audioStreams);
    put32(header.mostAudioFramesPerPacket);
    put32(header.samplesPerAudioFrame);
    put32(header.sampleRate);
    put32(header.stereo ? 1 : 0);
}
