/*
 * Wraps one SDL audio device opened without a callback: Open sets it up and starts it, Queue
 * appends blocks that SDL plays on its own thread, and Close releases the device and the audio
 * subsystem. A zero device id means closed, and the other methods then do nothing.
 */
#include "platform/sound_output.h"

#include <SDL2/SDL.h>

CSoundOutput::~CSoundOutput() {
    Close();
}

bool CSoundOutput::Open(int sampleRate, int channels) {
    // Reopening first releases any earlier device, so each open device is matched by one
    // SDL_QuitSubSystem in Close.
    Close();
    m_error.clear();
    if (sampleRate <= 0 || channels <= 0 || channels > 8) {
        m_error = "unsupported sound format";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    // No callback: blocks are queued. SDL converts to whatever the device takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        m_error = SDL_GetError();
        // The subsystem was initialised above, so a failed open gives that reference back at once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = device;
    m_sampleRate = sampleRate;
    m_channels = channels;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CSoundOutput::Close() {
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
}

bool CSoundOutput::Queue(const int16_t* samples, size_t count) {
    // Only whole frames are accepted, e.g. three samples for stereo are refused, and the byte
    // count must also fit SDL's 32-bit length.
    if (m_device == 0 || count % static_cast<size_t>(m_channels) != 0 ||
        count * sizeof(int16_t) > SDL_MAX_UINT32)
        return false;
    if (count == 0)
        return true;
    if (SDL_QueueAudio(m_device, samples, static_cast<Uint32>(count * sizeof(int16_t))) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    return true;
}

int CSoundOutput::QueuedMilliseconds() const {
    if (m_device == 0)
        return 0;
    uint64_t bytes = SDL_GetQueuedAudioSize(m_device);
    // At 44100 Hz stereo this is 176400 bytes a second, so 88200 queued bytes report 500 ms.
    uint64_t bytesPerSecond = uint64_t(m_sampleRate) * uint64_t(m_channels) * sizeof(int16_t);
    return static_cast<int>(bytes * 1000 / bytesPerSecond);
}

void CSoundOutput::Clear() {
    if (m_device != 0)
        SDL_ClearQueuedAudio(m_device);
}

void CSoundOutput::Pause() {
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 1);
}

void CSoundOutput::Resume() {
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 0);
}
