// Where the preview puts what it plays, and the clock it paces by. The main window answers
// with its preview surface, buttons, track bar and a timer; tests answer with recorders.
#pragma once

#include <cstddef>
#include <cstdint>

class IPreviewView {
public:
    virtual ~IPreviewView() = default;
    // The size pictures are drawn at: the preview surface's.
    virtual int PictureWidth() const = 0;
    virtual int PictureHeight() const = 0;
    // Shows a picture of PictureWidth() x PictureHeight() B, G, R, X pixels on the surface.
    virtual void ShowPicture(const uint8_t* pixels) = 0;
    // Puts the idle picture back in place of the surface.
    virtual void ShowIdle() = 0;
    // Shows the pause button (true) or the play button (false) in their common place.
    virtual void ShowPauseButton(bool pause) = 0;
    virtual void SetTrackRange(int maximum) = 0;
    virtual void SetTrackPosition(int seconds) = 0;
    // Asks for the player's Turn() after `milliseconds`; a later call replaces the request.
    virtual void WakeAfter(int milliseconds) = 0;
    // Drops a pending wake-up.
    virtual void CancelWake() = 0;
};

class IPreviewSound {
public:
    virtual ~IPreviewSound() = default;
    virtual bool Open(int sampleRate) = 0;
    virtual void Close() = 0;
    virtual bool Queue(const int16_t* samples, size_t count) = 0;
    virtual int QueuedMilliseconds() const = 0;
    virtual void Clear() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds from any fixed point; never goes back.
    virtual double Now() const = 0;
};
