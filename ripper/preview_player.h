// The preview of a title's range: stopped, playing or paused. Pictures are shown when their
// own time has come, counted from the last positioning, so the preview keeps the disc's pace
// whatever the machine's speed; between pictures the player asks the view to wake it and
// returns, so nothing spins while it waits. Each picture's sound is queued whole as the
// picture shows, unless the sound already queued runs well ahead of the pictures.
#pragma once

#include "ripper/preview_outputs.h"
#include "ripper/preview_source.h"

#include <cstdint>
#include <vector>

// A row's title and the range of it to play (seconds), as chosen when Play is pressed.
struct PreviewRequest {
    PreviewTitle title;
    double titleLength = 0;
    double rowStart = 0; // where the track bar stands when the preview starts
    double start = 0;    // the range slider's selection
    double end = 0;
};

class CPreviewPlayer {
public:
    enum class State { Stopped, Paused, Playing };

    // Sound queued beyond this is dropped, so that sound and picture stay together.
    static constexpr int kMaxQueuedSoundMs = 300;
    // A picture this late is shown at once and the pace goes on from it, not rushed to catch up.
    static constexpr double kMaxLateSeconds = 0.25;

    CPreviewPlayer(IPreviewSource& source, IPreviewView& view, IPreviewSound& sound,
                   const IClock& clock);
    ~CPreviewPlayer();
    CPreviewPlayer(const CPreviewPlayer&) = delete;
    CPreviewPlayer& operator=(const CPreviewPlayer&) = delete;

    // The play button: a paused preview plays on; a stopped one starts playing `request`.
    // False when nothing plays afterwards (no request, or the disc could not be positioned).
    bool Play(const PreviewRequest* request);
    void Pause();
    // Ends the preview and puts the idle picture back; nothing when stopped.
    void Stop();
    // The track bar moved to `seconds`: playing goes on from there, within the range that is
    // playing and at least a second past its start. Moving it to its end stops the preview.
    void Seek(int seconds);
    // The view's wake-up: shows the picture that is due and asks to be woken for the next.
    void Turn();

    State GetState() const { return m_state; }
    bool IsStopped() const { return m_state == State::Stopped; }

private:
    bool Start(const PreviewRequest& request);
    bool FailStart();
    void Resume();
    bool DecodeNext();
    void ShowPending();
    void PaceFromPending();
    void WakeForPending();

    IPreviewSource& m_source;
    IPreviewView& m_view;
    IPreviewSound& m_sound;
    const IClock& m_clock;

    State m_state = State::Stopped;
    PreviewRequest m_playing;
    int m_trackMaximum = 0;
    double m_seekBase = 0; // the title time of the last positioning
    double m_origin = 0;   // the clock when a picture of time 0 is due
    double m_pausedAt = 0;
    bool m_soundOpen = false;
    bool m_pending = false; // a decoded picture waits to be shown
    bool m_pendingDrawn = false;
    PreviewPicture m_picture;
    std::vector<uint8_t> m_pixels;
};
