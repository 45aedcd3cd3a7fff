/*
 * Drives the source preview through the player, the waker and the sound device. LoadStill and Play
 * halt what ran, mark the preview busy and pass the load's outcome to Started, which clears busy
 * and playing on failure. OnClipStarted then clears busy and either wakes Turn to play or pauses
 * on the still. Turn steps the player and asks to be woken again until the clip ends, then waits
 * out the queued sound and closes the device on the next wake.
 */
#include "converter/source_preview.h"

namespace {
constexpr int kPreviewBitsPerPixel = 24;
}

SourcePreview::SourcePreview(IVideoPlayer& player, IPreviewWaker& waker, IPreviewSound& sound)
    : m_player(player), m_waker(waker), m_sound(sound) {}

SourcePreview::~SourcePreview() {
    Halt();
}

void SourcePreview::LoadStill(const std::string& path, double position) {
    if (m_busy)
        return;
    Halt();
    m_player.Stop();
    m_playing = false;
    m_busy = true;
    const double duration = m_player.Duration(path);
    m_player.Reset();
    m_player.SetBitsPerPixel(kPreviewBitsPerPixel);
    // A position past the file's length falls back to 0: with a 10 s file and position 12 the
    // still is taken from the start.
    const double start = position > duration ? 0 : position;
    Started(m_player.LoadRange(path, start, duration, false) && m_player.Run());
}

void SourcePreview::Play(const SourceItem& item) {
    if (m_busy)
        return;
    Halt();
    m_busy = true;
    m_playing = true;
    m_player.Reset();
    const std::string& path = item.sourcePath;
    Started(m_player.LoadRange(path, item.beginSeconds, item.endSeconds, true) &&
            m_player.CompleteRange(path, item.beginSeconds, item.endSeconds) && m_player.Run());
}

void SourcePreview::Started(bool ran) {
    if (!ran) {
        m_busy = false;
        m_playing = false;
    }
}

void SourcePreview::Pause() {
    Halt();
    m_player.Pause();
    m_playing = false;
}

void SourcePreview::Reset() {
    Halt();
    m_player.Stop();
    m_player.Reset();
    m_busy = false;
    m_playing = false;
}

void SourcePreview::OnClipStarted() {
    m_busy = false;
    if (m_playing)
        m_waker.WakeAfter(0);
    else
        m_player.Pause();
}

void SourcePreview::Turn() {
    if (m_draining) {
        m_draining = false;
        CloseSound();
        return;
    }
    if (!m_playing || m_busy)
        return;
    const int next = m_player.PlayStep();
    // A negative step means no pictures are left; with no device open there is nothing to drain,
    // so no further wake-up is asked for.
    if (next >= 0) {
        m_waker.WakeAfter(next);
    } else if (m_soundOpen) {
        m_draining = true;
        m_waker.WakeAfter(m_sound.QueuedMilliseconds() + kSoundTailMs);
    }
}

void SourcePreview::OnSound(const int16_t* samples, int frames) {
    // Without a sound device the pictures play alone, and the device is not asked again for
    // every picture: the next playback tries once more.
    if (!m_soundOpen) {
        if (m_soundRefused || !m_sound.Open(kSampleRate)) {
            m_soundRefused = true;
            return;
        }
        m_soundOpen = true;
    }
    m_sound.Queue(samples, static_cast<size_t>(frames) * kChannels);
}

void SourcePreview::Halt() {
    m_waker.CancelWake();
    m_draining = false;
    // Clearing the refusal here lets each new playback try the device once more.
    m_soundRefused = false;
    CloseSound();
}

void SourcePreview::CloseSound() {
    if (!m_soundOpen)
        return;
    m_sound.Clear();
    m_sound.Close();
    m_soundOpen = false;
}
