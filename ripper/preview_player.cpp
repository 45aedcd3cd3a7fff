/*
 * Plays a title's range by decoding one picture ahead and showing it when the clock reaches that
 * picture's time. Start runs the source, positions it and decodes the first picture;
 * PaceFromPending then makes that picture due now. Turn, called on each wake, shows the due
 * picture, decodes the next one and asks to be woken again. Resume shifts m_origin by the time
 * spent paused, and Seek restarts the pace from the new first picture.
 */
#include "ripper/preview_player.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down: 12.9 gives 12.
int wholeSeconds(double seconds) {
    return static_cast<int>(std::floor(seconds));
}

} // namespace

CPreviewPlayer::CPreviewPlayer(IPreviewSource& source, IPreviewView& view, IPreviewSound& sound,
                               const IClock& clock)
    : m_source(source), m_view(view), m_sound(sound), m_clock(clock) {}

CPreviewPlayer::~CPreviewPlayer() {
    Stop();
}

bool CPreviewPlayer::Play(const PreviewRequest* request) {
    switch (m_state) {
    case State::Paused:
        Resume();
        return true;
    case State::Playing:
        return true;
    case State::Stopped:
        break;
    }
    // A paused or playing player ignores `request`; a stopped one with none returns false.
    return request && Start(*request);
}

bool CPreviewPlayer::Start(const PreviewRequest& request) {
    m_view.ShowPauseButton(true);
    PreviewFormat format;
    if (!m_source.Run(request.title, &format))
        return FailStart();
    m_playing = request;
    m_trackMaximum = wholeSeconds(request.titleLength);
    m_view.SetTrackRange(m_trackMaximum);
    m_view.SetTrackPosition(wholeSeconds(request.rowStart));
    // Picture times count from this base, so a picture's title time is m_seekBase + picture.time.
    m_seekBase = std::floor(request.start);
    if (!m_source.Skip(m_seekBase)) {
        m_source.Disconnect();
        return FailStart();
    }
    m_pixels.resize(static_cast<size_t>(m_view.PictureWidth()) *
                    static_cast<size_t>(m_view.PictureHeight()) * 4);
    // Without a sound device the pictures play on their own.
    m_soundOpen = m_sound.Open(format.sampleRate);
    m_state = State::Playing;
    if (DecodeNext())
        PaceFromPending();
    // DecodeNext may already have stopped the player (an empty range or the title's end), so
    // success is read from the state.
    return !IsStopped();
}

bool CPreviewPlayer::FailStart() {
    m_view.ShowPauseButton(false);
    return false;
}

void CPreviewPlayer::Pause() {
    if (m_state != State::Playing)
        return;
    m_state = State::Paused;
    m_pausedAt = m_clock.Now();
    m_view.CancelWake();
    if (m_soundOpen)
        m_sound.Pause();
    m_view.ShowPauseButton(false);
}

void CPreviewPlayer::Resume() {
    m_state = State::Playing;
    // Paused at 10.0 and resumed at 13.5, the origin moves 3.5 later, so the pending picture stays
    // as far ahead as it was.
    m_origin += m_clock.Now() - m_pausedAt;
    if (m_soundOpen)
        m_sound.Resume();
    m_view.ShowPauseButton(true);
    WakeForPending();
}

void CPreviewPlayer::Stop() {
    if (IsStopped())
        return;
    m_state = State::Stopped;
    m_pending = false;
    m_view.CancelWake();
    if (m_soundOpen) {
        m_sound.Clear();
        m_sound.Close();
        m_soundOpen = false;
    }
    m_source.Disconnect();
    m_view.SetTrackPosition(wholeSeconds(m_playing.start));
    m_view.ShowIdle();
    m_view.ShowPauseButton(false);
}

void CPreviewPlayer::Seek(int seconds) {
    if (IsStopped())
        return;
    // Only the range this preview was started with counts, whatever row is selected now.
    const int first = wholeSeconds(m_playing.start);
    const int last = wholeSeconds(m_playing.end);
    // Range 10.4 to 30.8 gives first 10 and last 30; Seek(5) clamps to 10 and is then raised to
    // 11. Using max(first, last) keeps the clamp valid when the end lies before the start.
    int position = std::clamp(seconds, first, std::max(first, last));
    position = std::max(position, wholeSeconds(m_playing.start + 1));
    if (!m_source.Skip(position)) {
        Stop();
        return;
    }
    m_seekBase = position;
    m_pending = false;
    if (m_soundOpen)
        m_sound.Clear();
    if (position >= m_trackMaximum) {
        Stop();
        return;
    }
    // A seek while paused plays on; PaceFromPending resets m_origin, so no pause adjustment is
    // needed.
    if (m_state == State::Paused) {
        m_state = State::Playing;
        if (m_soundOpen)
            m_sound.Resume();
        m_view.ShowPauseButton(true);
    }
    if (DecodeNext())
        PaceFromPending();
}

void CPreviewPlayer::Turn() {
    if (m_state != State::Playing || !m_pending)
        return;
    const double due = m_origin + m_picture.time;
    const double now = m_clock.Now();
    // A wake that comes early only reschedules.
    if (now < due) {
        WakeForPending();
        return;
    }
    // Picture at 2.0, origin 100, now 102.4: it is 0.4 s late, so the origin becomes 100.4 and
    // later pictures keep their spacing from now.
    if (now - due > kMaxLateSeconds)
        m_origin = now - m_picture.time;
    ShowPending();
    if (DecodeNext())
        WakeForPending();
}

// Decodes the picture after the one shown; the end of the title or of the range stops.
bool CPreviewPlayer::DecodeNext() {
    if (!m_source.Next(&m_picture) || m_seekBase + m_picture.time >= m_playing.end) {
        Stop();
        return false;
    }
    m_pending = true;
    // A picture that cannot be drawn still moves the track bar and queues its sound.
    m_pendingDrawn = m_source.Draw(m_pixels.data(), m_view.PictureWidth(), m_view.PictureHeight());
    return true;
}

void CPreviewPlayer::ShowPending() {
    m_pending = false;
    m_view.SetTrackPosition(wholeSeconds(m_seekBase + m_picture.time));
    if (m_pendingDrawn)
        m_view.ShowPicture(m_pixels.data());
    // Each picture's sound is queued whole, or dropped when more than 300 ms is already waiting.
    if (m_soundOpen && m_picture.sampleCount > 0 &&
        m_sound.QueuedMilliseconds() <= kMaxQueuedSoundMs)
        m_sound.Queue(m_picture.samples, static_cast<size_t>(m_picture.sampleCount));
}

// After a positioning the first picture is due at once and the rest follow at their times.
void CPreviewPlayer::PaceFromPending() {
    m_origin = m_clock.Now() - m_picture.time;
    WakeForPending();
}

void CPreviewPlayer::WakeForPending() {
    const double wait = m_origin + m_picture.time - m_clock.Now();
    // Rounded up to whole milliseconds and never negative: 0.0123 s gives 13 ms, and an overdue
    // picture gives 0.
    m_view.WakeAfter(std::max(0, static_cast<int>(std::ceil(wait * 1000))));
}
