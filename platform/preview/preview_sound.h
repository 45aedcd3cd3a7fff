// The sound device a preview plays through: interleaved 16-bit stereo, queued in blocks.
#pragma once

#include <cstddef>
#include <cstdint>

class IPreviewSound {
public:
    virtual ~IPreviewSound() = default;
    // Opens the device for `sampleRate` stereo frames a second; false when there is none.
    virtual bool Open(int sampleRate) = 0;
    virtual void Close() = 0;
    // Queues `count` interleaved samples after what is queued.
    virtual bool Queue(const int16_t* samples, size_t count) = 0;
    virtual int QueuedMilliseconds() const = 0;
    // Drops everything queued.
    virtual void Clear() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};
