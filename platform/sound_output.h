// Sound played through the default output device: interleaved signed 16-bit samples queued
// in whole blocks and played in order. Nothing here waits for the device: queuing copies the
// block and returns, and the device's own thread plays what is queued.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CSoundOutput {
public:
    CSoundOutput() = default;
    ~CSoundOutput();
    CSoundOutput(const CSoundOutput&) = delete;
    CSoundOutput& operator=(const CSoundOutput&) = delete;

    // Opens the device for `sampleRate` frames a second of `channels` 16-bit samples each and
    // starts playing (silence until something is queued). False, with Error() telling why,
    // when there is no usable device.
    bool Open(int sampleRate, int channels = 2);
    void Close();
    bool IsOpen() const { return m_device != 0; }

    // Queues `count` interleaved samples (a whole number of frames) after what is queued.
    bool Queue(const int16_t* samples, size_t count);
    // How long the sound queued and not yet handed to the device lasts.
    int QueuedMilliseconds() const;
    // Drops everything queued.
    void Clear();

    void Pause();
    void Resume();

    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    const std::string& Error() const { return m_error; }

private:
    uint32_t m_device = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::string m_error;
};
