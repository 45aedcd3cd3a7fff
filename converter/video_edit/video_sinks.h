// Where the video control's player puts what it shows and plays.
#pragma once

#include <cstdint>

// Receives the pictures a player shows: 32-bit RGB rows (0xffRRGGBB), valid during the call.
class IVideoPictureSink {
public:
    virtual ~IVideoPictureSink() = default;
    virtual void OnPicture(const uint8_t* pixels, int width, int height, int stride) = 0;
};

// Receives the sound a playing clip gives: interleaved signed 16-bit stereo samples at
// kSampleRate frames a second, valid during the call.
class IVideoSoundSink {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    virtual ~IVideoSoundSink() = default;
    virtual void OnSound(const int16_t* samples, int frames) = 0;
};
