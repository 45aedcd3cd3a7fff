// A preview's sound on the default output device.
#pragma once

#include "platform/preview/preview_sound.h"
#include "platform/sound_output.h"

// The preview's sound on a single output object, holding no state besides it.
class CStereoSound final : public IPreviewSound {
public:
    bool Open(int sampleRate) override;
    void Close() override;
    bool Queue(const int16_t* samples, size_t count) override;
    int QueuedMilliseconds() const override;
    void Clear() override;
    void Pause() override;
    void Resume() override;

private:
    // Opened with two channels; every method forwards here.
    CSoundOutput m_output;
};
