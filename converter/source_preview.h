#pragma once

#include "converter/video_edit/video_player.h"
#include "converter/video_edit/video_sinks.h"
#include "platform/preview/preview_sound.h"
#include "platform/preview/preview_waker.h"
#include "profiles/source_item.h"

#include <string>

// The preview of the selected source: a still picture where the user is in the file, or its
// range played with sound. Busy from a load until the clip has started; a load that fails, or
// a clip that does not start, clears it, so one bad file never leaves the preview dead.
//
// While a clip plays, the preview asks to be woken when its next picture is due and returns,
// so nothing spins meanwhile. The clip's sound goes to the sound device, opened at the first
// sound of a playback and closed whenever nothing plays (an open device keeps its thread
// playing silence); after the last picture the queued sound plays out before it is closed.
class SourcePreview : public IVideoSoundSink {
public:
    // What the device holds beyond its queue, waited for before it is closed.
    static constexpr int kSoundTailMs = 200;

    // `player` gives the sound it plays to this preview (its sound sink).
    SourcePreview(IVideoPlayer& player, IPreviewWaker& waker, IPreviewSound& sound);
    ~SourcePreview() override;
    SourcePreview(const SourcePreview&) = delete;
    SourcePreview& operator=(const SourcePreview&) = delete;

    // Shows the picture at `position` seconds of `path` (the start when the file is shorter);
    // does nothing while busy.
    void LoadStill(const std::string& path, double position);
    // The Preview button: plays the item's range from its beginning; does nothing while busy.
    void Play(const SourceItem& item);
    // The Stop preview button: pauses where it is.
    void Pause();
    // Ends any preview (before a conversion, when the list empties, when the window closes)
    // and forgets the clip.
    void Reset();
    // Event 4: the clip has started showing.
    void OnClipStarted();
    // The waker's call: shows the pictures that are due and asks to be woken for the next.
    void Turn();

    bool Busy() const { return m_busy; }
    bool Playing() const { return m_playing; }

    // IVideoSoundSink: the playing clip's sound.
    void OnSound(const int16_t* samples, int frames) override;

private:
    void Started(bool ran);
    // Ends what plays now: no wake-up waits, and the device is closed.
    void Halt();
    void CloseSound();

    IVideoPlayer& m_player;
    IPreviewWaker& m_waker;
    IPreviewSound& m_sound;
    bool m_busy = false;
    bool m_playing = false;
    bool m_soundOpen = false;
    bool m_soundRefused = false; // the device could not be opened for this playback
    bool m_draining = false;     // the clip is over; the wake-up closes the device
};
