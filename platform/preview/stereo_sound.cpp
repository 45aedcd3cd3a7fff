/*
 * Implements the preview sound interface by forwarding each call unchanged to one sound output,
 * fixing the channel count at two when it opens.
 */
#include "platform/preview/stereo_sound.h"

bool CStereoSound::Open(int sampleRate) {
    return m_output.Open(sampleRate, 2);
}

void CStereoSound::Close() {
    m_output.Close();
}

// count is in samples, so one stereo frame takes two of them.
bool CStereoSound::Queue(const int16_t* samples, size_t count) {
    return m_output.Queue(samples, count);
}

int CStereoSound::QueuedMilliseconds() const {
    return m_output.QueuedMilliseconds();
}

void CStereoSound::Clear() {
    m_output.Clear();
}

void CStereoSound::Pause() {
    m_output.Pause();
}

void CStereoSound::Resume() {
    m_output.Resume();
}
