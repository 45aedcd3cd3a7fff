#pragma once

// The byte layout of a PMP file: the 56-byte header, the index and the packet heads.

#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int kPmpVideoMpeg4 = 0;
constexpr int kPmpVideoH264 = 1;
constexpr int kPmpAudioMp3 = 0;
constexpr int kPmpAudioAac = 1;
constexpr int kPmpMostAudioFramesPerPacket = 255; // the count is one byte

struct PmpHeader {
    uint32_t videoFormat = kPmpVideoMpeg4;
    uint32_t videoFrames = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t timeBaseNum = 1; // each frame lasts timeBaseNum / timeBaseDen seconds
    uint32_t timeBaseDen = 25;
    uint32_t audioFormat = kPmpAudioMp3;
    uint32_t audioStreams = 1;
    uint32_t mostAudioFramesPerPacket = 1;
    uint32_t samplesPerAudioFrame = 1152;
    uint32_t sampleRate = 44100;
    bool stereo = true;
};

// How many audio frames each of the header's packets carries, so that each packet holds the
// audio that starts while its picture is shown. Every packet carries at least one frame, as
// readers require: the last `audioFrames` are spread so that each packet keeps one, and where
// there are fewer audio frames than pictures the counts go on past them and the caller fills
// those places with silent frames.
std::vector<int> audioFramesPerPacket(const PmpHeader& header, uint32_t audioFrames);

// Bytes of a packet head: the count, the two offsets and the sizes of its frames.
uint32_t packetHeadSize(int audioFrames);

// Little-endian writing to a stdio file; remembers whether any write failed.
class PmpFileWriter {
public:
    explicit PmpFileWriter(std::FILE* file) : file_(file) {}

    void put8(uint8_t value);
    void put32(uint32_t value);
    void putBytes(const uint8_t* bytes, size_t size);
    void putHeader(const PmpHeader& header);

    bool failed() const { return failed_; }

private:
    std::FILE* file_;
    bool failed_ = false;
};
